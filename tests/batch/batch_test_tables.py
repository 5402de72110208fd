"""The batch operations, the faults of etacs-phonesim, and what each
operation ends with against each fault."""

import re
import shutil

from batch_lib import (Telephone, check_error_line, check_json, fail, finish, new_folder,
                       snapshot, start, wait_for_stderr)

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
            wait_for_stderr(folder, proc, f"etacs-service: {verb} ")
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


