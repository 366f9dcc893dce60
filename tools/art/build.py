#!/usr/bin/env python3
"""Renders every art layer at 1x, 2x and 3x and writes the product manifest.

    python3 tools/art/build.py            # everything: art/*.png, art/art.json, common/art/logo@*.png
    python3 tools/art/build.py knobDrive  # only the named layers
    python3 tools/art/build.py --svg DIR  # also keep each layer's SVG in DIR
    python3 tools/art/build.py --sources  # only the manifest and the generated C++ files
    python3 tools/art/build.py --check    # are the manifest and the generated files current?
    python3 tools/art/build.py --icon     # only the program's icon, art/icon/

Each layer is one SVG cut out of the 634 x 840 design canvas by its layout
rect, rendered with rsvg-convert (Debian package librsvg2-bin) to
"name@1x.png", "name@2x.png" and "name@3x.png". A layer's 1x image is its
rect rounded to whole pixels; the 2x and 3x images are exactly two and three
times that.

Every run also writes the program's side of the art's facts (generate.py):
the editor's compiled-in layout table, the art-name header and the scale laws.
"""

import argparse
import concurrent.futures
import json
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import draw  # noqa: E402
import generate  # noqa: E402
import layout  # noqa: E402
import scene  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))
ART = os.path.join(ROOT, "art")
COMMON_ART = os.path.join(ROOT, "common", "art")
SOURCE = os.path.join(ROOT, "source")
DENSITIES = (1, 2, 3)

VICE_MOVING = ("logoViceBody", "logoViceHandle", "logoViceKnob")

# The program's icon for the desktop's menus: the resting alien's face, cut
# square from its layer, as SVG and at the usual icon sizes.
ICON = os.path.join(ART, "icon")
ICON_SIZES = (48, 128, 256)


def _layers():
    """(art name, folder, viewBox (x, y, w, h), SVG body) for every layer."""
    L = []

    def add(name, body, box=None, folder=ART):
        L.append((name, folder, box or layout.rect(name), body))

    add("panel", scene.panel, (0, 0) + layout.DESIGN)
    for plate in scene.SECTION:
        add(plate, lambda p=plate: scene.plate(p))
    for k in scene.KNOBS:
        add(k, lambda k=k: draw.knob(*layout.rect(k), warm=k in scene.WARM_KNOBS))

    for name in ("driveInLit", "filtersInLit", "gateInLit", "eqInLit", "compInLit"):
        add(name, lambda n=name: scene.in_switch_lit(n))
    for i in (1, 2, 3):
        add("stage%dLit" % i, lambda i=i: scene.stage_button_lit("stage%dLit" % i, str(i)))
    add("gateLedLit", lambda: draw.lit_lens(*layout.centre("gateLedLit"), 7, 17,
                                            core="url(#redLit)", halo="url(#redHalo)"))
    add("loBellOn", lambda: draw.lit_lens(*layout.centre("loBellOn"), 6.5, 17))
    add("hiBellOn", lambda: draw.lit_lens(*layout.centre("hiBellOn"), 6.5, 17))
    add("autoLit", lambda: scene.auto_button_lit("autoLit"))
    add("loBellDown", lambda: scene.bell_button("loBellDown", True))
    add("hiBellDown", lambda: scene.bell_button("hiBellDown", True))

    add("s3Scorch", scene.scorch)
    add("s3Lamp", lambda: scene.jewel("s3Lamp", True))
    add("s3Smoke", scene.smoke)
    add("s3Sparks", scene.sparks)
    add("faderCap", scene.fader_cap)
    add("lcdFrame", lambda: scene.lcd_frame(True))
    add("lcdFrameDim", lambda: scene.lcd_frame(False))

    for pose in scene.BLINK_CLOSED:
        add(pose, lambda p=pose: scene.alien(p))
    add("feelerL", lambda: scene.feeler("L"))
    add("feelerR", lambda: scene.feeler("R"))

    for part, fn in scene.EMBLEM_PARTS.items():
        add(part, fn)
    for pose in "BCDEF":
        add("logoTiltPose" + pose, lambda p=pose: scene.gymnast(p))
    add("logoTollArm", scene.toll_arm)
    add("logoTollArmBase", scene.toll_base)
    add("logoBrazzleLidUnder", lambda: scene.plate("plateDrive", omit={"logoBrazzleLid"}))
    add("logoSieveUnder", lambda: scene.plate("plateFilters", omit={"logoSieve"}))
    add("logoTiltFigureUnder", lambda: scene.plate("plateEq", omit={"logoTiltFigure"}))
    for part in VICE_MOVING:
        add(part + "Under", lambda: scene.plate("plateComp", omit=set(VICE_MOVING)))

    cw, ch = scene.GLYPH_CELL
    add("glyphs", scene.glyph_sheet, (0, 0, cw * len(scene.GLYPH_ORDER), ch))
    add("logo", scene.badge, folder=COMMON_ART)
    return L


def pixel_size(box):
    _, _, w, h = box
    return max(1, int(round(w))), max(1, int(round(h)))


def svg_document(box, body):
    x, y, w, h = box
    pw, ph = pixel_size(box)
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="%s %s %s %s" '
            'preserveAspectRatio="none"><defs>%s</defs>%s</svg>\n'
            % (pw, ph, draw.f(x), draw.f(y), draw.f(w), draw.f(h), draw.DEFS, body))


def render(svg_path, png_path, width, height):
    subprocess.run(["rsvg-convert", "--width", str(width), "--height", str(height),
                    "--format", "png", "--output", png_path, svg_path], check=True)


def number(v):
    return int(v) if float(v).is_integer() else v


def manifest_text():
    lines = ["{",
             '  "_comment": [',
             '    "Tarnwick\'s art manifest: the design canvas and every layout entry in design pixels.",',
             '    "Rects are [x, y, width, height]; points are [x, y, 0, 0]; angles are degrees clockwise",',
             '    "from twelve o\'clock. Written by tools/art/build.py from tools/art/layout.py."',
             "  ],",
             '  "design": { "width": %d, "height": %d },' % layout.DESIGN,
             '  "glyphs": { "order": %s },' % json.dumps(scene.GLYPH_ORDER),
             '  "layout": {']
    entries = layout.KIT_ENTRIES + layout.ENTRIES
    for i, (name, *vals) in enumerate(entries):
        nums = ", ".join(json.dumps(number(v)) for v in vals)
        lines.append('    %s: [%s]%s' % (json.dumps(name), nums, "," if i + 1 < len(entries) else ""))
    lines += ["  }", "}"]
    text = "\n".join(lines) + "\n"
    json.loads(text)  # refuse to write a manifest that does not parse
    return text


def generated_files():
    """{path: text} of every file written from the art scripts' tables."""
    layer_names = [name for name, *_ in _layers()]
    return {
        os.path.join(ART, "art.json"): manifest_text(),
        os.path.join(SOURCE, "editor", "LayoutTable.cpp"): generate.layout_table_cpp(),
        os.path.join(SOURCE, "editor", "ArtNames.h"): generate.art_names_h(layer_names),
        os.path.join(SOURCE, "ScaleLaws.h"): generate.scale_laws_h(),
    }


def write_generated(check):
    """Writes the generated files, or with check lists the stale ones; True when all were current."""
    stale = []
    for path, text in generated_files().items():
        current = None
        if os.path.exists(path):
            with open(path, encoding="utf-8") as fh:
                current = fh.read()
        if current == text:
            continue
        stale.append(os.path.relpath(path, ROOT))
        if not check:
            with open(path, "w", encoding="utf-8") as fh:
                fh.write(text)
    if check and stale:
        print("out of date (run python3 tools/art/build.py --sources): " + ", ".join(stale))
    return not stale


def icon_box():
    x, y, w, h = layout.rect("alienRest")
    side = h * 1.25
    return (x + (w - side) / 2, y + h - side + 2, side, side)


def write_icon():
    os.makedirs(ICON, exist_ok=True)
    svg_path = os.path.join(ICON, "tarnwick.svg")
    with open(svg_path, "w", encoding="utf-8") as fh:
        fh.write(svg_document(icon_box(), scene.alien("alienRest")))
    for size in ICON_SIZES:
        render(svg_path, os.path.join(ICON, "tarnwick-%d.png" % size), size, size)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("names", nargs="*", help="render only these layers")
    ap.add_argument("--svg", help="keep every layer's SVG in this folder")
    ap.add_argument("--jobs", type=int, default=3)
    ap.add_argument("--sources", action="store_true", help="write only the manifest and generated C++ files")
    ap.add_argument("--check", action="store_true", help="fail when a generated file is not current")
    ap.add_argument("--icon", action="store_true", help="render only the program's icon")
    args = ap.parse_args()

    if args.check:
        sys.exit(0 if write_generated(check=True) else 1)
    write_generated(check=False)
    if args.sources:
        return

    if not shutil.which("rsvg-convert"):
        sys.exit("rsvg-convert is missing: apt-get install librsvg2-bin")
    if args.icon or not args.names:
        write_icon()
    if args.icon:
        return

    layers = _layers()
    names = [n for n, *_ in layers]
    assert len(names) == len(set(names)), "duplicate layer names"
    if args.names:
        unknown = set(args.names) - set(names)
        if unknown:
            sys.exit("unknown layers: " + ", ".join(sorted(unknown)))
        layers = [l for l in layers if l[0] in args.names]

    work = args.svg or tempfile.mkdtemp(prefix="tarnwick-art-")
    os.makedirs(work, exist_ok=True)
    jobs = []
    for name, folder, box, body in layers:
        os.makedirs(folder, exist_ok=True)
        svg_path = os.path.join(work, name + ".svg")
        with open(svg_path, "w", encoding="utf-8") as fh:
            fh.write(svg_document(box, body()))
        pw, ph = pixel_size(box)
        for d in DENSITIES:
            jobs.append((svg_path, os.path.join(folder, "%s@%dx.png" % (name, d)), pw * d, ph * d))

    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for fut in [pool.submit(render, *j) for j in jobs]:
            fut.result()
    if not args.svg:
        shutil.rmtree(work)

    print("%d layers, %d images" % (len(layers), len(jobs)))


if __name__ == "__main__":
    main()
