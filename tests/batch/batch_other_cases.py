"""The batch mode's command line, refused files and ports: usage errors,
files that stop a run before the telephone is asked, a port that cannot be
opened or is held by another run, COM2, a trace, the ESN as text, and a
compare of what was just read."""

import os
import pty
import re
import shutil
import subprocess

import batch_lib
from batch_lib import (Telephone, check_error_line, check_json, fail, finish, new_folder, run,
                       snapshot, start, wait_for_stderr)
from batch_test_tables import OLD, check_result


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
        wait_for_stderr(folder, first, "reading Customer Data")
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




def terminal_progress_case():
    """Standard error a terminal: the area and a bar, redrawn in place."""
    case = "progress on a terminal"
    folder = new_folder({})
    master, slave = pty.openpty()
    with Telephone([]) as phone:
        proc = subprocess.Popen([batch_lib.SERVICE, "--com1=" + phone.pty, "--read", "OUT.SAV"],
                                cwd=folder, stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=slave, start_new_session=True)
        os.close(slave)
        shown = b""
        while True:
            try:
                chunk = os.read(master, 4096)
            except OSError:
                break
            if not chunk:
                break
            shown += chunk
        rc = proc.wait()
    os.close(master)
    text = shown.decode(errors="replace")
    if rc != 0 or not re.search(r"\rreading Customer Data +\[#+\.*\]", text) or \
            not re.search(r"\rreading Country Data +\[#{30}\]", text):
        fail(case, f"status {rc}: {text!r}")
    shutil.rmtree(folder)
