# etacs_jobs: the number of jobs the scripts build and test with: JOBS, else
# CMAKE_BUILD_PARALLEL_LEVEL (CMake's own), else one a core. Fails with a
# message when the number given is not a whole number of 1 or more.
# shellcheck shell=bash

etacs_jobs() {
    local jobs=${JOBS:-${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}}
    if [[ ! $jobs =~ ^[1-9][0-9]*$ ]]; then
        echo "$(basename "$0"): JOBS (or CMAKE_BUILD_PARALLEL_LEVEL) must be a whole number of 1 or more, not '$jobs'" >&2
        return 2
    fi
    echo "$jobs"
}
