#!/usr/bin/env python3
"""Counts what the real flipline binary writes to a pseudo-terminal.

    pty_bytes.py FLIPLINE KEYS [--answer narrow|wide|none] [--ticks N]

Plays KEYS (a recorded key script; its `# args:` sets are passed on) with
--replay --no-sleep in a 60 x 37 pseudo-terminal. The start-up questions are
answered as an xterm-like terminal would (no kitty keyboard, no synchronized
output), box drawing measured one column wide (narrow) or two (wide), or not
at all (none: the game waits out its time-outs and goes on). Prints the
bytes of the whole run, of the frames alone (from the first clear to the
hand-back), and per tick.
"""
import argparse
import os
import pty
import re
import select
import struct
import subprocess
import sys
import fcntl
import termios

ROWS, COLS = 37, 60
FIRST_CLEAR = b"\x1b[0m\x1b[H\x1b[2J"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("flipline")
    ap.add_argument("keys")
    ap.add_argument("--answer", choices=["narrow", "wide", "none"], default="narrow")
    ap.add_argument("--ticks", type=int)
    a = ap.parse_args()

    args = []
    with open(a.keys, encoding="utf-8") as f:
        for line in f:
            if line.startswith("# args:"):
                args += line[len("# args:"):].split()
    cmd = [a.flipline, "--replay", a.keys, "--no-sleep", *args]
    if a.ticks:
        cmd += ["--ticks", str(a.ticks)]

    master, slave = pty.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLS, 0, 0))
    env = dict(os.environ, TERM="xterm-256color", LANG="C.UTF-8", LC_ALL="C.UTF-8")
    proc = subprocess.Popen(cmd, stdin=slave, stdout=slave, stderr=subprocess.DEVNULL,
                            env=env, start_new_session=True,
                            preexec_fn=lambda: fcntl.ioctl(0, termios.TIOCSCTTY, 0))
    os.close(slave)

    out = bytearray()
    answered = 0  # questions answered so far, by their place in the output
    while True:
        r, _, _ = select.select([master], [], [], 5)
        if not r:
            if proc.poll() is not None:
                break
            continue
        try:
            chunk = os.read(master, 65536)
        except OSError:
            break
        if not chunk:
            break
        out += chunk
        if a.answer == "none":
            continue
        # Answer each question once, in order.
        for m in re.finditer(rb"\x1b\[\?2026\$p|\x1b\[\?25\$p|\x1b\[H([^\x1b]+)\x1b\[6n|\x1b\[c", bytes(out)):
            if m.start() < answered:
                continue
            answered = m.end()
            q = m.group(0)
            if q.startswith(b"\x1b[?2026"):
                reply = b"\x1b[?2026;0$y"
            elif q.startswith(b"\x1b[?25"):
                reply = b"\x1b[?25;1$y"
            elif q == b"\x1b[c":
                reply = b"\x1b[?64;1;2;6;9;15;18;21;22c"
            else:
                glyph = m.group(1).decode("utf-8", "replace")
                wide = ord(glyph[0]) >= 0x3000 or a.answer == "wide"
                reply = b"\x1b[1;%dR" % (3 if wide else 2)
            os.write(master, reply)
    proc.wait()
    os.close(master)

    start = out.find(FIRST_CLEAR)
    frames = len(out) - start if start >= 0 else 0
    ticks = a.ticks
    if ticks is None:
        # The whole recording: its tick count from the headless runner.
        res = subprocess.run([a.flipline, "--headless", "--keys", a.keys, *args, "--print", "state"],
                             capture_output=True, text=True, check=True)
        ticks = int(re.search(r"^ticks=(\d+)$", res.stdout, re.M).group(1))
    print(f"answers: {a.answer}; exit status {proc.returncode}; {ticks} ticks")
    print(f"bytes written: {len(out)} in all, {frames} from the first frame on")
    print(f"bytes per tick: {frames / ticks:.1f}")
    return 0 if proc.returncode == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
