#!/usr/bin/env python3
"""The game's private memory over a long autoplay, sampled every few seconds; prints JSON.

Window (default): starts its own Xvfb, plants a save that opens on the given level (boss levels
are "3_N"), lets the window play itself and samples USS (Private_Clean + Private_Dirty of
/proc/PID/smaps_rollup) and RSS. With --breakdown the last sample also splits the private memory
by kind of mapping (heap, anonymous, files).

Headless (--headless N): plays N levels with no window at full speed and samples VmRSS.

    bench/window_memory.py [--bin build/bin/unpark] [--level 3_34] [--seconds 300] [--every 5]
    bench/window_memory.py --headless 1000 [--every 2]
"""
import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time


def mb(kb):
    return round(kb / 1024.0, 1)


def rollup(pid):
    """USS and RSS in kB, or None once the process has gone."""
    try:
        with open(f"/proc/{pid}/smaps_rollup") as f:
            text = f.read()
    except OSError:
        return None
    field = {m.group(1): int(m.group(2)) for m in re.finditer(r"^(\w+):\s+(\d+) kB", text, re.M)}
    return field.get("Private_Clean", 0) + field.get("Private_Dirty", 0), field.get("Rss", 0)


def vm_rss(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        return None
    return None


def breakdown(pid):
    """Private kB by kind of mapping: [heap], anonymous, each file (the largest few).

    "files_clean" is the part of "files" that is unchanged file pages (library code, mostly the
    software renderer's compiler). They count as private only while no other process maps the same
    file: start any other program on the same GL driver and they move to shared, so USS drops by
    about that much with nothing in the game changed. Compare figures with this part in view.
    """
    kinds = {}
    clean_files = 0
    name = None
    try:
        with open(f"/proc/{pid}/smaps") as f:
            for line in f:
                head = line.split()
                if re.match(r"^[0-9a-f]+-[0-9a-f]+ ", line):
                    name = head[5] if len(head) > 5 else "[anon]"
                elif head and head[0] in ("Private_Clean:", "Private_Dirty:"):
                    kinds[name] = kinds.get(name, 0) + int(head[1])
                    if head[0] == "Private_Clean:" and name.startswith("/"):
                        clean_files += int(head[1])
    except OSError:
        return {}
    files = {k: v for k, v in kinds.items() if k.startswith("/")}
    out = {k: mb(v) for k, v in kinds.items() if not k.startswith("/") and v >= 512}
    out["files"] = mb(sum(files.values()))
    out["files_clean"] = mb(clean_files)
    for k, v in sorted(files.items(), key=lambda kv: -kv[1])[:6]:
        out[os.path.basename(k)] = mb(v)
    return out


def plant_save(binary, data_dir, level):
    """A fresh record whose next level is `level` ("MODE_N")."""
    tool = os.path.join(os.path.dirname(binary), "unpark-tool")
    subprocess.run([binary, "--headless", "--frames", "120", "--data-dir", data_dir], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    got = subprocess.run([tool, "record", "get", "basedata", "--data-dir", data_dir], check=True,
                         capture_output=True, text=True)
    record = json.loads(json.loads(got.stdout))
    mode, number = (int(x) for x in level.split("_"))
    record["emlvt"] = mode
    record["lv"] = number
    record[{0: "ordinarylv", 1: "ordinarylv", 2: "bigcarlv", 3: "bosslv"}[mode]] = number
    subprocess.run([tool, "record", "set", "basedata", json.dumps(record), "--data-dir", data_dir], check=True,
                   stdout=subprocess.DEVNULL)


def start_xvfb(screen):
    r, w = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", screen, "-nolisten", "tcp"],
                            pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(w)
    with os.fdopen(r) as f:
        display = f.readline().strip()
    return xvfb, ":" + display


def sample_loop(proc, seconds, every, read):
    samples = []
    t0 = time.monotonic()
    time.sleep(min(every, 2))
    while proc.poll() is None:
        t = time.monotonic() - t0
        if seconds is not None and t > seconds:
            break
        got = read(proc.pid)
        if got is None:
            break
        samples.append((round(t, 1), got))
        time.sleep(every)
    return samples


def summary(values, samples):
    """First, last, largest; growth = last minus the largest of the first half (after the start)."""
    if not values:
        return {}
    half = values[: max(1, len(values) // 2)]
    return {"first_mb": values[0], "last_mb": values[-1], "max_mb": max(values),
            "growth_mb": round(values[-1] - max(half), 1), "count": len(samples)}


def run_window(a):
    data_dir = tempfile.mkdtemp(prefix="unpark-mem-")
    xvfb = None
    try:
        plant_save(a.bin, data_dir, a.level)
        xvfb, display = start_xvfb(a.screen)
        env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER=os.environ.get("SDL_AUDIODRIVER", "dummy"))
        game = subprocess.Popen([a.bin, "--autoplay", "100000", "--size", a.size, "--data-dir", data_dir],
                                env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        samples = sample_loop(game, a.seconds, a.every, rollup)
        parts = breakdown(game.pid) if a.breakdown else None
        game.terminate()
        out, _ = game.communicate(timeout=60)
        levels = [json.loads(l) for l in out.splitlines() if l.startswith("{") and '"key"' in l]
        uss = [mb(s[1][0]) for s in samples]
        result = {"mode": "window", "level": a.level, "size": a.size, "seconds": a.seconds,
                  "LP_NUM_THREADS": os.environ.get("LP_NUM_THREADS"),
                  "levels_played": [l.get("key") for l in levels],
                  "uss": summary(uss, samples),
                  "samples": [{"t": t, "uss_mb": mb(u), "rss_mb": mb(r)} for t, (u, r) in samples]}
        if parts is not None:
            result["breakdown_mb"] = parts
        return result
    finally:
        if xvfb:
            xvfb.terminate()
            xvfb.wait()
        shutil.rmtree(data_dir, ignore_errors=True)


def run_headless(a):
    data_dir = tempfile.mkdtemp(prefix="unpark-mem-")
    try:
        game = subprocess.Popen([a.bin, "--headless", "--autoplay", str(a.headless), "--data-dir", data_dir],
                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        # A thread keeps the pipe drained, so the game never blocks on a level line.
        lines = []
        reader = threading.Thread(target=lambda: lines.extend(game.stdout), daemon=True)
        reader.start()
        samples = sample_loop(game, a.seconds if a.seconds_given else None, a.every, vm_rss)
        game.wait()
        reader.join(timeout=10)
        rss = [mb(s[1]) for s in samples]
        return {"mode": "headless", "levels": a.headless, "exit": game.returncode,
                "levels_played": sum(1 for l in lines if '"key"' in l),
                "rss": summary(rss, samples),
                "samples": [{"t": t, "rss_mb": mb(r)} for t, r in samples]}
    finally:
        shutil.rmtree(data_dir, ignore_errors=True)


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--bin", default="build/bin/unpark")
    p.add_argument("--level", default="3_34")
    p.add_argument("--seconds", type=float, default=None, help="how long to sample (window default 300)")
    p.add_argument("--every", type=float, default=5)
    p.add_argument("--size", default="720x1280")
    p.add_argument("--screen", default="1400x2500x24", help="the Xvfb screen")
    p.add_argument("--breakdown", action="store_true", help="split the last sample by mapping")
    p.add_argument("--headless", type=int, default=None, metavar="N", help="play N levels headless instead")
    a = p.parse_args()
    a.seconds_given = a.seconds is not None
    if a.seconds is None:
        a.seconds = 300
    a.bin = os.path.abspath(a.bin)
    result = run_headless(a) if a.headless else run_window(a)
    json.dump(result, sys.stdout)
    sys.stdout.write("\n")


if __name__ == "__main__":
    main()
