"""The depth transitions' key frames against Mesa's GL ES (llvmpipe).

For every class with each choice of its option menu on a 1024 x 768
transition view, and each class once on 768 x 1024, with the two labelled
pictures of the Chromium check: each view's 4 x 4 matrix at every key
frame comes from the same numpy computation as that check's (the motion
each class makes), and a small EGL program (egl_quads.py, surfaceless,
independent of kelmo) draws the pictures as textured quads with those
matrices under the perspective of an eye at z = 500 about the view's
centre, single-sided where the class makes a layer so, at the key frame's
opacity over the parent's colour. `kelmo play --transition-class` draws
our frames at the key times (the last just before the end); all of them
run in one `kelmo batch` process, and one GL context draws every case.
Compared by the graphics layer's edge-pixel rule with the Chromium
check's tiers (only in edge antialiasing; only in how a picture seen
nearly edge on is sampled; drawing the same; a slide at the eye; the
layer engine's known differences); any other difference fails. The rate
per class is printed. A picture of 16,000 x 16,000 pixels is refused with
one line. KELMO_KEEP_FRAMES=DIR keeps both sides' frames,
KELMO_CLASS=NAME runs one class.

Usage: transitions_3d_mesa.py KELMO WORK_DIR"""

import json
import os
import struct
import sys
import zlib

import numpy as np
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import egl_quads  # noqa: E402
import kelmo_check  # noqa: E402
from animation_frames_chromium import Comparison, compare, over_white  # noqa: E402
from transitions_3d_chromium import ALLOWED, KNOWN, MENUS, VERDICTS, coarse, geometry_off, pictures, scene  # noqa: E402


def write_bilevel_png(path, width, height):
    """A 1-bit PNG of alternate columns, a few kilobytes whatever its size."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    deflate = zlib.compressobj(9)
    row = b"\x00" + b"\x55" * ((width + 7) // 8)
    data = b"".join(deflate.compress(row) for _ in range(height)) + deflate.flush()
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 1, 0, 0, 0, 0))
                + chunk(b"IDAT", data) + chunk(b"IEND", b""))


def key_quads(views, j):
    """The quads of key frame j, in sibling order."""
    quads = []
    for v in views:
        part = v["part"]
        quads.append({"picture": v["picture"], "rect": v["rect"], "matrix": v["transforms"][j],
                      "opacity": float(v["opacities"][j]) if v["opacities"] else 1.0, "sided": v["sided"],
                      "part": part})
    return quads


def verdict_of(ours, theirs, W, H):
    """The Chromium check's tiers, as far as key frames go."""
    measures = Comparison(ours, theirs)
    bad = measures.count()
    loose = measures.count(edge_tolerance=48) if bad else 0
    blocks = compare(coarse(ours), coarse(theirs), edge_tolerance=48) if loose else 0
    shape, colour = geometry_off(ours, theirs) if blocks else (0, 0)
    drawn = shape <= 0.002 * W * H and colour <= 0.005 * (W // 8) * (H // 8)
    verdict = "equal" if not bad else "edges" if not loose else "sampling" if not blocks else "geometry" if drawn \
        else "differs"
    return verdict, (bad, loose, blocks, shape, colour)


def main():
    kelmo, work = sys.argv[1], sys.argv[2]
    keep = os.environ.get("KELMO_KEEP_FRAMES")
    only = os.environ.get("KELMO_CLASS")
    try:
        mesa = egl_quads.QuadRenderer(1024, 768)
    except egl_quads.Unavailable as why:
        print(f"SKIP: Mesa's surfaceless GL ES 2 is not available ({why})")
        return 77
    print(f"Mesa: {mesa.version}, {mesa.renderer}")
    cases = []
    for name, menu in MENUS.items():
        if only and name != only:
            continue
        cases += [(name, o, 1024, 768) for o in menu] + [(name, menu[0], 768, 1024)]
    rates, known_seen, failures, files_by_size = {}, {}, [], {}
    with kelmo_check.Session(kelmo) as session:
        for name, asked, W, H in cases:
            allowed, required = ALLOWED[name]
            o = (asked & allowed) | required
            views, key_times, black = scene(name, o, W, H)
            if (W, H) not in files_by_size:
                files_by_size[(W, H)] = pictures(work, W, H)
                for label, path in files_by_size[(W, H)].items():
                    mesa.picture((label, W, H), np.asarray(Image.open(path).convert("RGB")))
            files = files_by_size[(W, H)]
            times = [min(t, 0.9999) for t in key_times]
            label = f"{name}-{o:x}-{W}x{H}"
            run = session.run("play", "--transition-class", name, "--pictures", files["A"], files["B"], "--size",
                              f"{W}x{H}", "--duration", "1", "--options", f"{asked:x}", "--times",
                              ",".join("%.6f" % t for t in times), "-o", os.path.join(work, label + "-%d.png"),
                              "--json", text=True)
            if run.returncode != 0:
                failures.append(f"{label}: kelmo play: {run.stderr.strip()}")
                continue
            report = json.loads(run.stdout.strip().splitlines()[-1])
            if report["reports"] != 1 or not report["finished"]:
                failures.append(f"{label}: reported {report['reports']} times, finished {report['finished']}")
            mesa.resize(W, H)
            parent = (0, 0, 0) if black else (2, 2, 2)
            for j, t in enumerate(times):
                quads = key_quads(views, j)
                for q in quads:
                    q["picture"] = (q["picture"], W, H)
                theirs = mesa.draw(parent, quads)
                ours = over_white(os.path.join(work, f"{label}-{j}.png"))
                os.remove(os.path.join(work, f"{label}-{j}.png"))
                # The view's outer two pixels, as the Chromium check leaves
                # them: a slide at rest meets the view's edge there.
                for image in (ours, theirs):
                    image[:2], image[-2:], image[:, :2], image[:, -2:] = 0, 0, 0, 0
                verdict, numbers = verdict_of(ours, theirs, W, H)
                known = next((why for c, k, why in KNOWN if c == name and k in (None, "key")), None)
                if verdict == "differs" and known:
                    verdict = "known"
                    known_seen.setdefault((name, known), []).append(f"{label} t={t:.4f}")
                rate = rates.setdefault(name, dict.fromkeys(VERDICTS, 0))
                rate[verdict] += 1
                if verdict == "differs":
                    failures.append(f"{label} key frame {j} (t={t:.4f}): {numbers[0]} pixels off, {numbers[1]} "
                                    f"beyond edge antialiasing, {numbers[2]} of the 4 x 4 blocks, {numbers[3]} "
                                    f"pixels drawn by one only, {numbers[4]} blocks of 8 x 8 of another colour")
                if keep:
                    os.makedirs(keep, exist_ok=True)
                    both = np.concatenate([ours, theirs], axis=0).astype(np.uint8)
                    Image.fromarray(both).save(os.path.join(keep, f"mesa-{label}-{j}.png"))
        # A picture of 16,000 x 16,000 pixels (a small 1-bit PNG) is refused
        # with one line, before any frame is drawn.
        big = os.path.join(work, "big.png")
        write_bilevel_png(big, 16000, 16000)
        files = files_by_size[(1024, 768)] if (1024, 768) in files_by_size else pictures(work, 1024, 768)
        run = session.run("play", "--transition-class", "CubeTransition", "--pictures", big, files["B"], "--size",
                          "1024x768", "--times", "0.5", "-o", os.path.join(work, "big-%d.png"), text=True)
        lines = run.stderr.strip().splitlines()
        if run.returncode != 1 or len(lines) != 1 or "above the cap" not in lines[0] \
                or os.path.exists(os.path.join(work, "big-0.png")):
            failures.append(f"a picture of 16,000 x 16,000 pixels: status {run.returncode}, {run.stderr.strip()!r}")
        else:
            print("a picture of 16,000 x 16,000 pixels: " + lines[0])
    for name, rate in sorted(rates.items()):
        total = sum(rate.values())
        print(f"{name} key frames against Mesa: {rate['equal']}/{total} equal, {rate['edges']} off only in edge "
              f"antialiasing, {rate['sampling']} only in sampling, {rate['geometry']} drawing the same, "
              f"{rate['known']} known, {rate['differs']} differ")
    for (name, why), where in sorted(known_seen.items()):
        print(f"known: {name}: {why}: {len(where)} frames ({', '.join(where[:4])}{' ...' if len(where) > 4 else ''})")
    for line in failures:
        print("FAIL: " + line)
    if failures:
        return 1
    print("OK: %d cases, %d key frames" % (len(cases), sum(sum(r.values()) for r in rates.values())))
    return 0


if __name__ == "__main__":
    sys.exit(main())
