"""What the batch tests share: the programs, a telephone on a pty, a
working folder, a run of etacs-service as cron would start it, and the
checks of what every run prints."""

import json
import os
import shutil
import signal
import subprocess
import tempfile
import time

CASE_LIMIT_S = 90
SERVICE = PHONESIM = DATA_DIR = ""


def configure(service, phonesim, data_dir):
    global SERVICE, PHONESIM, DATA_DIR
    SERVICE, PHONESIM, DATA_DIR = (os.path.abspath(a) for a in (service, phonesim, data_dir))


failures = []


def fail(case, what):
    failures.append(f"{case}: {what}")


class Telephone:
    """An etacs-phonesim with its fault switches, on its own pty."""

    def __init__(self, switches):
        self.proc = subprocess.Popen([PHONESIM] + switches, stdout=subprocess.PIPE,
                                     stdin=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.pty = self.proc.stdout.readline().decode().strip()

    def pull(self):
        self.proc.kill()
        self.proc.wait()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            self.proc.wait()


def new_folder(files):
    folder = tempfile.mkdtemp(prefix="etacs-batch-")
    for name in ("TYPEQ7R2.MNU", "TYPEQ7R2.EDT", "TYPEQ7R2.CNF"):
        shutil.copy(os.path.join(DATA_DIR, name), folder)
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
    return folder


def snapshot(folder):
    out = {}
    for name in os.listdir(folder):
        if name in ("stdout", "stderr"):
            continue
        with open(os.path.join(folder, name), "rb") as f:
            out[name] = f.read()
    return out


def start(folder, args, env_extra=None):
    """The program as cron would start it: no terminal anywhere."""
    env = dict(os.environ, ETACS_COM1="none", ETACS_COM2="none", LANG="C.UTF-8")
    env.pop("TERM", None)
    env.update(env_extra or {})
    out = open(os.path.join(folder, "stdout"), "wb")
    err = open(os.path.join(folder, "stderr"), "wb")
    proc = subprocess.Popen([SERVICE] + args, cwd=folder, env=env, stdin=subprocess.DEVNULL,
                            stdout=out, stderr=err, start_new_session=True)
    out.close()
    err.close()
    return proc


def finish(case, folder, proc):
    try:
        rc = proc.wait(timeout=CASE_LIMIT_S)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
        fail(case, "did not end")
        return None, "", ""
    with open(os.path.join(folder, "stdout"), "rb") as f:
        out = f.read().decode()
    with open(os.path.join(folder, "stderr"), "rb") as f:
        err = f.read().decode()
    return rc, out, err


def run(folder, args, case, env_extra=None):
    return finish(case, folder, start(folder, args, env_extra))


def wait_for_stderr(folder, proc, text):
    """Until the running program has printed text on standard error."""
    path = os.path.join(folder, "stderr")
    deadline = time.monotonic() + CASE_LIMIT_S
    while proc.poll() is None and time.monotonic() < deadline:
        with open(path, "rb") as f:
            if text.encode() in f.read():
                return
        time.sleep(0.01)


def check_json(case, out, op_name, status, device, port="COM1"):
    try:
        obj = json.loads(out)
    except ValueError as e:
        fail(case, f"standard output is no JSON object ({e}): {out!r}")
        return None
    want = {"operation": op_name, "port": port, "device": device, "status": status,
            "result": {0: "done", 1: "differs"}.get(status, "failed")}
    for key, value in want.items():
        if obj.get(key) != value:
            fail(case, f"JSON {key} is {obj.get(key)!r}, not {value!r}")
    for key in ("message", "cause"):
        if not isinstance(obj.get(key), str):
            fail(case, f"JSON has no {key} text")
    if not isinstance(obj.get("seconds"), (int, float)) or obj["seconds"] < 0:
        fail(case, f"JSON seconds {obj.get('seconds')!r}")
    return obj


def check_error_line(case, err, obj):
    """The error as the box gives it, message and cause, on standard error."""
    line = "etacs-service: " + obj["message"]
    if obj["cause"]:
        line += " (" + obj["cause"] + ")"
    if line not in err.splitlines():
        fail(case, f"standard error lacks {line!r}: {err!r}")


