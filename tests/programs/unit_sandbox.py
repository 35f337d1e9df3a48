#!/usr/bin/python3
"""Runs a command under what a systemd unit file restricts, where that can be
done without systemd: the unit's SystemCallFilter= lines (the groups resolved
by `systemd-analyze syscall-filter`, the calls systemd always lets through
added), SystemCallErrorNumber=, RestrictAddressFamilies=,
MemoryDenyWriteExecute=, LimitNOFILE= and NoNewPrivileges as a seccomp filter
and the process's own settings; run as root, also a user of its own (as
DynamicUser= gives), no capabilities (CapabilityBoundingSet=) and the whole
file system read-only (ProtectSystem=strict), in a mount namespace of its own.
What needs systemd or cgroups (IPAddressDeny=, MemoryMax=, PrivateUsers=,
ProtectProc=, the other Protect*= and Private*= settings) is not done.

usage: unit_sandbox.py UNIT_FILE COMMAND [ARGUMENT...]
"""
import ctypes
import errno
import os
import resource
import socket
import subprocess
import sys

import seccomp

# Always allowed by systemd, listed or not (systemd.exec(5), SystemCallFilter=).
ALWAYS = ["execve", "exit", "exit_group", "getrlimit", "rt_sigreturn", "sigreturn",
          "clock_gettime", "clock_getres", "clock_nanosleep", "gettimeofday", "nanosleep", "time"]
UNPRIVILEGED_UID = 65534   # nobody


def unit_settings(path):
    """The [Service] settings of a unit file: name -> the values of each line."""
    settings = {}
    section = None
    with open(path) as f:
        for line in f:
            line = line.strip()
            if not line or line[0] in "#;":
                continue
            if line.startswith("["):
                section = line
                continue
            if section == "[Service]" and "=" in line:
                name, value = line.split("=", 1)
                settings.setdefault(name, []).append(value)
    return settings


def calls_of(group, seen=None):
    """The system calls of `group` (@name), its groups resolved."""
    seen = set() if seen is None else seen
    if group in seen:
        return set()
    seen.add(group)
    out = subprocess.run(["systemd-analyze", "syscall-filter", group], capture_output=True, text=True, check=True)
    calls = set()
    for line in out.stdout.splitlines()[1:]:
        item = line.strip()
        if not item or item.startswith("#"):
            continue
        calls |= calls_of(item, seen) if item.startswith("@") else {item}
    return calls


def allowed_calls(filter_lines):
    """The allow-list of SystemCallFilter= lines (the first one allows, a ~ line takes away)."""
    allowed = set()
    for line in filter_lines:
        deny = line.startswith("~")
        names = line.lstrip("~").split()
        calls = set()
        for name in names:
            calls |= calls_of(name) if name.startswith("@") else {name}
        allowed = allowed - calls if deny else allowed | calls
    return allowed | set(ALWAYS)


def seccomp_filter(settings):
    """The filter: what is not allowed fails with SystemCallErrorNumber=. A
    call allowed for some arguments only gets a rule for each of those."""
    error = settings.get("SystemCallErrorNumber", ["EPERM"])[-1]
    f = seccomp.SyscallFilter(defaction=seccomp.ERRNO(getattr(errno, error)))
    allowed = allowed_calls(settings.get("SystemCallFilter", []))
    families = settings.get("RestrictAddressFamilies", [""])[-1].split()
    if families and "socket" in allowed:
        allowed.discard("socket")
        kept = {getattr(socket, name) for name in families}
        for family in range(0, 64):
            f.add_rule(seccomp.ALLOW if family in kept else seccomp.ERRNO(errno.EAFNOSUPPORT), "socket",
                       seccomp.Arg(0, seccomp.EQ, family))
        f.add_rule(seccomp.ERRNO(errno.EAFNOSUPPORT), "socket", seccomp.Arg(0, seccomp.GE, 64))
    if settings.get("MemoryDenyWriteExecute", ["no"])[-1] == "yes":
        prot_write, prot_exec = 0x2, 0x4
        for call in ("mmap", "mprotect", "pkey_mprotect"):
            if call not in allowed:
                continue
            allowed.discard(call)
            f.add_rule(seccomp.ALLOW, call, seccomp.Arg(2, seccomp.MASKED_EQ, prot_exec, 0))   # not executable
            if call == "mmap":   # executable, not writable
                f.add_rule(seccomp.ALLOW, call, seccomp.Arg(2, seccomp.MASKED_EQ, prot_write, 0))
    for call in sorted(allowed):
        try:
            f.add_rule(seccomp.ALLOW, call)
        except (RuntimeError, ValueError):
            pass   # not a call of this architecture
    return f


def drop_root():
    """A mount namespace with / read-only, no capabilities, an unprivileged user."""
    libc = ctypes.CDLL(None, use_errno=True)
    CLONE_NEWNS, MS_REC, MS_PRIVATE, MS_BIND, MS_REMOUNT, MS_RDONLY = 0x20000, 0x4000, 0x40000, 0x1000, 0x20, 0x1
    PR_CAPBSET_DROP = 24
    if libc.unshare(CLONE_NEWNS) != 0:
        sys.exit(f"unit_sandbox: unshare: {os.strerror(ctypes.get_errno())}")
    if libc.mount(None, b"/", None, MS_REC | MS_PRIVATE, None) != 0 or \
       libc.mount(None, b"/", None, MS_REMOUNT | MS_BIND | MS_RDONLY, None) != 0:
        sys.exit(f"unit_sandbox: mount: {os.strerror(ctypes.get_errno())}")
    for cap in range(0, 64):
        libc.prctl(PR_CAPBSET_DROP, cap, 0, 0, 0)
    os.setgroups([])
    os.setresgid(UNPRIVILEGED_UID, UNPRIVILEGED_UID, UNPRIVILEGED_UID)
    os.setresuid(UNPRIVILEGED_UID, UNPRIVILEGED_UID, UNPRIVILEGED_UID)


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__.strip().splitlines()[-1])
    settings = unit_settings(sys.argv[1])
    command = sys.argv[2:]
    f = seccomp_filter(settings)   # systemd-analyze run while we may
    files = settings.get("LimitNOFILE")
    if files:   # at most the limit this process may have
        hard = resource.getrlimit(resource.RLIMIT_NOFILE)[1]
        wanted = int(files[-1]) if hard == resource.RLIM_INFINITY else min(int(files[-1]), hard)
        resource.setrlimit(resource.RLIMIT_NOFILE, (wanted, wanted))
    if os.geteuid() == 0:
        drop_root()
    PR_SET_NO_NEW_PRIVS = 38
    ctypes.CDLL(None).prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0)
    f.load()
    os.execv(command[0], command)


if __name__ == "__main__":
    main()
