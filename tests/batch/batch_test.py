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
import os
import sys

# The helpers beside this file; no bytecode left in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import batch_lib  # noqa: E402
from batch_other_cases import (file_cases, matching_compare, port_cases,  # noqa: E402
                               terminal_progress_case, usage_cases)
from batch_test_tables import FAULTS, OPERATIONS, operation_case  # noqa: E402

batch_lib.configure(*sys.argv[1:4])
GROUP = sys.argv[4]


def main():
    jobs = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=8) as pool:
        if GROUP == "usage":
            jobs.append(pool.submit(usage_cases))
            jobs.append(pool.submit(file_cases))
        elif GROUP == "ports":
            jobs.append(pool.submit(port_cases))
            jobs.append(pool.submit(terminal_progress_case))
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
    for line in batch_lib.failures:
        print("FAIL", line)
    print(f"{len(batch_lib.failures)} failures")
    return 1 if batch_lib.failures else 0


if __name__ == "__main__":
    sys.exit(main())
