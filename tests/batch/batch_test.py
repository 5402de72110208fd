#!/usr/bin/env python3
"""etacs-service's batch mode as a script runs it: real processes, each
telephone an etacs-phonesim on a pty of its own, standard input from
/dev/null, standard output and error to files, no controlling terminal
(a session of its own). Every batch operation meets every fault of
etacs-phonesim that its exchange can run into, and the pulled cable; each
case checks the exit status, the message and cause on standard error, the
JSON object on standard output, and the working folder: on failure no file
is replaced and none is left behind.

Usage: batch_test.py SERVICE PHONESIM DATA_DIR GROUP
  GROUP: read, program, compare, esn, read-short-numbers,
  write-short-numbers, clear-short-numbers (an operation against every
  fault), or usage, ports (the command line and the port).
"""

import concurrent.futures
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SERVICE, PHONESIM, DATA_DIR = (os.path.abspath(a) for a in sys.argv[1:4])
GROUP = sys.argv[4]
CASE_LIMIT_S = 90

NO_ANSWER = "No response from the mobile telephone."
OTHER_TYPE = "This program does not work with the connected mobile telephone."
SPEED = "Error when changing the baud rate."
RECEIVE = "Receive error."
TRANSMIT = "Transmit error."
# What a vanished device can end an exchange with, by where it went.
GONE = {"The mobile telephone did not respond as expected.", RECEIVE, TRANSMIT,
        "Error in write data.", NO_ANSWER, SPEED}

OLD = b"the file from before\r\n"
SHORT_NUMBERS = b"1 ANNA 0401234567\r\n2 BERIT 0709876543\r\n"

# operation: the command line after the port, the file it works on, what
# the folder holds before, and whether it reads from the telephone
# (reading) or writes into it.
OPERATIONS = {
    "read": (["--read", "OUT.SAV"], "OUT.SAV", {"OUT.SAV": OLD}, "reading"),
    "read/T": (["--read", "RADIO.SAV", "/T"], "RADIO.SAV", {"RADIO.SAV": OLD}, "reading"),
    "program": (["--program", "TYPEQ7R2.CNF"], "TYPEQ7R2.CNF", {}, "writing"),
    "compare": (["--compare", "TYPEQ7R2.CNF"], "TYPEQ7R2.CNF", {}, "comparing"),
    "esn": (["--esn"], None, {}, "reading"),
    "read-short-numbers": (["--read-short-numbers", "SN.TXT"], "SN.TXT", {"SN.TXT": OLD},
                           "reading"),
    "write-short-numbers": (["--write-short-numbers", "SN.TXT"], "SN.TXT",
                            {"SN.TXT": SHORT_NUMBERS}, "writing"),
    "clear-short-numbers": (["--clear-short-numbers"], None, {}, "writing"),
}
READS = {"read", "read/T", "compare", "read-short-numbers"}
WRITES = {"program", "write-short-numbers", "clear-short-numbers"}

# fault: its switches, and for each operation what the run ends with:
# (status, message, a text of the cause). An operation the fault never
# meets is done as without it.
DONE = (0, "", "")


def ending(op, fault):
    speed_change = op != "esn"
    table = {
        "none": {},
        "silent": {"*": (4, NO_ANSWER, "no answer on COM1")},
        "other-type": {"*": (5, OTHER_TYPE, "type bytes 7 7 7")},
        "type-reply": {"*": (5, OTHER_TYPE, "type bytes 8")},
        "shifted-test-text": {"*": (4, NO_ANSWER, "but no TEST INPUT")},
        "no-echo": {"*": (6, SPEED, "no echo of the speed command") if speed_change else DONE},
        "wrong-speed-reply": {"*": (6, SPEED, "the speed reply was") if speed_change else DONE},
        "bad-checksum": {o: (6, RECEIVE, "frame 1: bad checksum") for o in READS},
        "stop-mid-frame": {o: (6, RECEIVE, "frame 1: stopped in the middle") for o in READS},
        "no-ack": {o: (6, TRANSMIT, "frame 1: not acknowledged") for o in WRITES},
        "esn-silent-at": {"esn": (6, RECEIVE, "ESN: digit 2 did not come")},
    }[fault]
    end = table.get(op, table.get("*", DONE))
    if end == DONE and op == "compare":
        # The shipped configuration is not what the simulated telephone holds.
        return (1, "", "")
    return end


FAULTS = {
    "none": [], "silent": ["--silent"], "other-type": ["--other-type"],
    "type-reply": ["--type-reply=8"], "shifted-test-text": ["--shifted-test-text"],
    "no-echo": ["--no-echo"], "wrong-speed-reply": ["--wrong-speed-reply"],
    "bad-checksum": ["--bad-checksum=1"], "stop-mid-frame": ["--stop-mid-frame=1"],
    "no-ack": ["--no-ack=1"], "esn-silent-at": ["--esn-silent-at=3"],
}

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


def check_result(case, op, obj, status):
    if op == "esn" and status == 0:
        esn = obj.get("esn", {})
        if not re.fullmatch(r"\d\d/\d\d/\d\d/\d{5}", esn.get("decimal", "")) or \
                not re.fullmatch(r"[0-9A-F]{8}", esn.get("hex", "")):
            fail(case, f"ESN {esn!r}")
    if op.startswith("compare"):
        rows = obj.get("differences")
        if not isinstance(rows, list) or (status == 1) != bool(rows):
            fail(case, f"differences {rows!r} for status {status}")
        for row in rows or []:
            if set(row) != {"page", "label", "file", "telephone"} or row["file"] == row["telephone"]:
                fail(case, f"difference row {row!r}")


def check_folder(case, folder, before, status, op, target):
    after = snapshot(folder)
    if status not in (0, 1) or op not in ("read", "read/T", "read-short-numbers"):
        if after != before:
            changed = sorted(set(after) ^ set(before) | {n for n in after if after.get(n) != before.get(n)})
            fail(case, f"the folder changed: {changed}")
        return
    if set(after) != set(before) | {target}:
        fail(case, f"files after the run: {sorted(after)}")
    size = {"read": 646, "read/T": 179}.get(op)
    got = after.get(target, b"")
    if got == OLD or (size and len(got) != size) or \
            (op == "read-short-numbers" and got.count(b"\r\n") != 199):
        fail(case, f"{target} is not what was read ({len(got)} bytes)")


def operation_case(op, fault, pulled=False):
    args, target, files, verb = OPERATIONS[op]
    case = f"{op} {fault}" + (" cable pulled" if pulled else "")
    folder = new_folder(files)
    before = snapshot(folder)
    with Telephone(FAULTS[fault]) as phone:
        proc = start(folder, ["--com1=" + phone.pty, "--json"] + args)
        if pulled:
            err_path = os.path.join(folder, "stderr")
            deadline = time.monotonic() + CASE_LIMIT_S
            while proc.poll() is None and time.monotonic() < deadline:
                with open(err_path, "rb") as f:
                    if f"etacs-service: {verb} ".encode() in f.read():
                        break
                time.sleep(0.01)
            phone.pull()
        rc, out, err = finish(case, folder, proc)
        if rc is None:
            return
        if pulled:
            status, message, cause = 6, None, "went away"
        else:
            status, message, cause = ending(op, fault)
        if rc != status:
            fail(case, f"status {rc}, not {status}; stderr {err!r}")
        obj = check_json(case, out, args[0][2:], rc, phone.pty)
        if obj is None:
            return
        if status in (0, 1):
            if obj["message"] or obj["cause"]:
                fail(case, f"message {obj['message']!r} ({obj['cause']!r}) on success")
        else:
            if message is not None and obj["message"] != message:
                fail(case, f"message {obj['message']!r}, not {message!r}")
            if message is None and obj["message"] not in GONE:
                fail(case, f"message {obj['message']!r} for a pulled cable")
            if cause not in obj["cause"]:
                fail(case, f"cause {obj['cause']!r} lacks {cause!r}")
            check_error_line(case, err, obj)
        check_result(case, op, obj, rc)
        check_folder(case, folder, before, rc, op, target)
    shutil.rmtree(folder)


def matching_compare(op_read, op_compare, args_read, args_compare):
    """What was just read compares equal: status 0, no differences."""
    case = f"{op_compare} after {op_read}"
    folder = new_folder({})
    with Telephone([]) as phone:
        rc, out, err = run(folder, ["--com1=" + phone.pty] + args_read, case)
        if rc != 0:
            fail(case, f"read: status {rc}: {err!r}")
        rc, out, err = run(folder, ["--com1=" + phone.pty, "--json"] + args_compare, case)
        obj = check_json(case, out, "compare", 0, phone.pty)
        if rc != 0 or obj is None:
            fail(case, f"status {rc}: {err!r}")
            return
        check_result(case, "compare", obj, 0)
    shutil.rmtree(folder)


def usage_cases():
    cases = [
        (["--esn", "--read", "X.SAV"], "one operation a run: --esn and --read"),
        (["--read", "X.SAV", "--compare", "Y.SAV"], "one operation a run"),
        (["--esn", "/M"], "/M makes no sense without a screen"),
        (["--esn", "/e"], "/E makes no sense without a screen"),
        (["--clear-short-numbers", "/nm"], "/nm makes no sense without a screen"),
        (["--esn", "/X"], "/X is no switch of batch mode"),
        (["--read"], "--read needs a data file"),
        (["--program="], "--program needs a data file"),
        (["--write-short-numbers"], "--write-short-numbers needs a short-number text file"),
        (["--json"], "--json needs an operation"),
        (["--esn=1"], "unknown option --esn=1"),
    ]
    for args, text in cases:
        case = "usage " + " ".join(args)
        folder = new_folder({})
        before = snapshot(folder)
        rc, out, err = run(folder, args, case)
        if rc != 2 or out or text not in err:
            fail(case, f"status {rc}, stdout {out!r}, stderr {err!r}")
        if snapshot(folder) != before:
            fail(case, "the folder changed")
        shutil.rmtree(folder)


def file_cases():
    """Files that are refused: the telephone is not asked, nothing changes."""
    cases = [
        (["--program", "MISSING.SAV"], {}, "Unable to open LOAD file.", "MISSING.SAV"),
        (["--compare", "MISSING.SAV"], {}, "Unable to open LOAD file.", "MISSING.SAV"),
        (["--program", "TYPEQ7R2.CNF", "/T"], {}, "Incorrect version of configuration file.",
         "holds customer and country data"),
        (["--program", "BAD.SAV"], {"BAD.SAV": OLD}, None, "BAD.SAV"),
        (["--write-short-numbers", "EMPTY.TXT"], {"EMPTY.TXT": b""},
         "No shortnumbers found in the file.", "EMPTY.TXT"),
        (["--write-short-numbers", "NOPOS.TXT"], {"NOPOS.TXT": b"ANNA\r\n"},
         "Error in LOAD file.", "line 1"),
        (["--read", "../OUT.SAV"], {}, "Unable to open SAVE file.", ""),
    ]
    # A trace that cannot be written: status 7 before anything else, not 1.
    case = "a trace that cannot be written"
    folder = new_folder({})
    rc, out, err = run(folder, ["--esn", "--com1=sim", "--trace=/nonexistent/dir/t"], case)
    if rc != 7 or out or "/nonexistent/dir/t" not in err:
        fail(case, f"status {rc}: {out!r} {err!r}")
    shutil.rmtree(folder)
    for args, files, message, cause in cases:
        case = "file " + " ".join(args)
        folder = new_folder(files)
        before = snapshot(folder)
        # A telephone that would answer: it must not be asked.
        with Telephone(["--log", os.path.join(folder, "..", os.path.basename(folder) + ".log")]) \
                as phone:
            rc, out, err = run(folder, ["--com1=" + phone.pty, "--json"] + args, case)
        obj = check_json(case, out, args[0][2:], 7, phone.pty)
        if rc != 7 or obj is None:
            fail(case, f"status {rc}: {err!r}")
        else:
            if message is not None and obj["message"] != message:
                fail(case, f"message {obj['message']!r}")
            if cause not in obj["cause"]:
                fail(case, f"cause {obj['cause']!r} lacks {cause!r}")
            check_error_line(case, err, obj)
        if snapshot(folder) != before:
            fail(case, "the folder changed")
        log = os.path.join(folder, "..", os.path.basename(folder) + ".log")
        with open(log) as f:
            if any(" >ph " in line or " <ph " in line for line in f):
                fail(case, "bytes crossed the line")
        os.remove(log)
        shutil.rmtree(folder)


def port_cases():
    case = "port that cannot be opened"
    folder = new_folder({})
    rc, out, err = run(folder, ["--com1=/nonexistent/tty", "--json", "--esn"], case)
    obj = check_json(case, out, "esn", 3, "/nonexistent/tty")
    if rc != 3 or obj is None or obj["message"] != "Unable to open Comport." or \
            "/nonexistent/tty" not in obj["cause"]:
        fail(case, f"status {rc}: {out!r} {err!r}")
    elif obj:
        check_error_line(case, err, obj)
    shutil.rmtree(folder)

    # A second run on a port in use is refused and leaves the first alone.
    case = "a port another run holds"
    folder = new_folder({})
    with Telephone([]) as phone:
        first = start(folder, ["--com1=" + phone.pty, "--read", "FIRST.SAV"])
        err_path = os.path.join(folder, "stderr")
        deadline = time.monotonic() + CASE_LIMIT_S
        while first.poll() is None and time.monotonic() < deadline:
            with open(err_path, "rb") as f:
                if b"reading Customer Data" in f.read():
                    break
            time.sleep(0.01)
        second = new_folder({})
        rc, out, err = run(second, ["--com1=" + phone.pty, "--json", "--esn"], case)
        obj = check_json(case, out, "esn", 3, phone.pty)
        if rc != 3 or obj is None or "busy" not in obj["cause"]:
            fail(case, f"second run: status {rc}: {out!r} {err!r}")
        rc, out, err = finish(case, folder, first)
        if rc != 0 or len(snapshot(folder).get("FIRST.SAV", b"")) != 646:
            fail(case, f"first run: status {rc}: {err!r}")
    shutil.rmtree(second)
    shutil.rmtree(folder)

    # COM2 by its switch, its line from the environment; a trace of it.
    case = "COM2 by /c2 and ETACS_COM2, with a trace"
    folder = new_folder({})
    with Telephone([]) as phone:
        rc, out, err = run(folder, ["--json", "--esn", "/c2", "--trace=esn.trace"], case,
                           {"ETACS_COM2": phone.pty})
    obj = check_json(case, out, "esn", 0, phone.pty, "COM2")
    if rc != 0 or obj is None:
        fail(case, f"status {rc}: {err!r}")
    else:
        check_result(case, "esn", obj, 0)
    with open(os.path.join(folder, "esn.trace")) as f:
        trace = f.read()
    if "open " + phone.pty not in trace or ">" not in trace:
        fail(case, f"the trace holds {trace[:200]!r}")
    shutil.rmtree(folder)

    # Without --json: the ESN as its box shows it, on standard output.
    case = "ESN as text"
    folder = new_folder({})
    with Telephone([]) as phone:
        rc, out, err = run(folder, ["--esn", "--com1", phone.pty], case)
    if rc != 0 or not re.fullmatch(r"Dec\. : \d\d/\d\d/\d\d/\d{5}\nHex\. : [0-9A-F]{8}\n", out):
        fail(case, f"status {rc}: {out!r} {err!r}")
    if "etacs-service: reading ESN\n" not in err:
        fail(case, f"no progress line: {err!r}")
    shutil.rmtree(folder)


def main():
    jobs = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=8) as pool:
        if GROUP == "usage":
            jobs.append(pool.submit(usage_cases))
            jobs.append(pool.submit(file_cases))
        elif GROUP == "ports":
            jobs.append(pool.submit(port_cases))
            jobs.append(pool.submit(matching_compare, "read", "compare",
                                    ["--read", "OUT.SAV"], ["--compare", "OUT.SAV"]))
            jobs.append(pool.submit(matching_compare, "read/T", "compare/T",
                                    ["--read", "RADIO.SAV", "/T"], ["--compare", "RADIO.SAV", "/T"]))
        else:
            ops = [o for o in OPERATIONS if o.split("/")[0] == GROUP]
            if not ops:
                print(f"{sys.argv[0]}: no group {GROUP}", file=sys.stderr)
                return 2
            for op in ops:
                for fault in FAULTS:
                    jobs.append(pool.submit(operation_case, op, fault))
                jobs.append(pool.submit(operation_case, op, "none", True))
        for job in jobs:
            job.result()
    for line in failures:
        print("FAIL", line)
    print(f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
