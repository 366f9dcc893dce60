#!/usr/bin/env python3
"""Composes the baked layers the way the editor stacks them, for looking at.

    python3 tools/art/preview.py out.png [--scale 3] [--stage3] [--logos]

Panel, plates, lit layers, knobs at assorted settings, the LCD, the fader cap,
both needles and the feelers, each placed at its layout rect. With --stage3 the
drive's hot stage shows (scorch, lamp, smoke, sparks); with --logos the emblems
are shown mid-animation (Unders, Base and a tilt pose) and the bells pressed.
"""

import argparse
import base64
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import layout  # noqa: E402
import scene  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))


def png(name, scale):
    folder = "common/art" if name == "logo" else "art"
    path = os.path.join(ROOT, folder, "%s@%dx.png" % (name, scale))
    with open(path, "rb") as fh:
        return "data:image/png;base64," + base64.b64encode(fh.read()).decode()


def image(name, scale, box=None, transform="", opacity=1.0):
    x, y, w, h = box or layout.rect(name)
    return ('<image href="%s" x="%s" y="%s" width="%s" height="%s" preserveAspectRatio="none" '
            'opacity="%s" transform="%s"/>' % (png(name, scale), x, y, w, h, opacity, transform))


def needle(prefix, degrees):
    px, py = layout.point(prefix + "NeedlePivot")
    length = layout.rect(prefix + "NeedleLength")[0]
    x, y, w, h = layout.rect(prefix + "Window")
    return ('<clipPath id="c%s"><rect x="%s" y="%s" width="%s" height="%s"/></clipPath>'
            '<g clip-path="url(#c%s)"><path transform="rotate(%s %s %s)" fill="#17140f" '
            'd="M%s %s L%s %s L%s %s L%s %s Z"/></g>'
            % (prefix, x, y, w, h, prefix, degrees, px, py, px - 1.7, py + 2, px - 0.45, py - length,
               px + 0.45, py - length, px + 1.7, py + 2))


def lcd_text(text, lit):
    x, y, w, h = layout.rect("lcdText")
    glyphs = [scene.GLYPHS[c] for c in text.upper() if c in scene.GLYPHS]
    cols = sum(len(g[0]) for g in glyphs) + len(glyphs) - 1
    k = min(h / 7.4, w / cols)
    gx = x + w - cols * k
    gy = y + h / 2 - 3.5 * k
    ink = "#075a4c" if lit else "#6fe8c8"
    out = []
    for g in glyphs:
        for r, row in enumerate(g):
            for i, dot in enumerate(row):
                if dot == "#":
                    out.append('<rect x="%.2f" y="%.2f" width="%.2f" height="%.2f" fill="%s" opacity="%s"/>'
                               % (gx + i * k, gy + r * k + 0.04 * k, 1.3 * k, 0.92 * k, ink, 1 if lit else 0.55))
        gx += (len(g[0]) + 1) * k
    return "".join(out)


def compose(scale, stage3, logos):
    W, H = layout.DESIGN
    out = [image("panel", scale, (0, 0, W, H))]
    for plate in scene.SECTION:
        out.append(image(plate, scale))
    if logos:
        for under in ("logoBrazzleLidUnder", "logoSieveUnder", "logoTiltFigureUnder",
                      "logoViceBodyUnder", "logoViceHandleUnder", "logoViceKnobUnder"):
            out.append(image(under, scale))
        out.append(image("logoBrazzleLid", scale, transform="rotate(-4 503.8 248) translate(0 -1.5)"))
        out.append(image("logoSieve", scale, transform="rotate(1.5 352 323.6) translate(2 0)"))
        bx, by = layout.point("logoTiltFigurePivot")
        ax, ay = layout.point("logoTiltPoseDAnchor")
        out.append(image("logoTiltPoseD", scale, transform="translate(%s %s)" % (102.8 - ax, 574.4 - ay)))
        out.append(image("logoViceBody", scale))
        out.append(image("logoViceHub", scale))
        out.append(image("logoViceHandle", scale, transform="translate(0 %s) scale(1 0.45) translate(0 %s)"
                         % (633.1, -633.1)))
        out.append(image("logoViceKnob", scale, transform="translate(0 %s)" % ((0.45 - 1) * (658.8 - 633.1))))
        out.append(image("logoTollArmBase", scale))
        out.append(image("logoTollArm", scale, transform="translate(0 -10.3) rotate(12 516.25 412.27)"))
        out.append(image("loBellDown", scale))
    else:
        out.append(image("logoTollArmBase", scale))
        out.append(image("logoTollArm", scale, transform="translate(0 -10.3)"))
    lit = ["driveInLit", "filtersInLit", "gateInLit", "eqInLit", "compInLit", "loBellOn", "autoLit",
           "stage3Lit" if stage3 else "stage2Lit"]
    for name in lit:
        out.append(image(name, scale))
    out.append(image("gateLedLit", scale, opacity=0.6))
    if stage3:
        out.append(image("s3Scorch", scale))
        out.append(image("s3Lamp", scale, opacity=0.9))
    for i, k in enumerate(scene.KNOBS):
        x, y, w, h = layout.rect(k)
        angle = -150 + 300 * ((i * 0.37 + 0.5) % 1.0)
        out.append(image(k, scale, transform="rotate(%s %s %s)" % (angle, x + w / 2, y + h / 2)))
    out.append(image("lcdFrame" if stage3 else "lcdFrameDim", scale))
    out.append(lcd_text("-12.5 dB" if stage3 else "0.0 dB", stage3))
    out.append(image("faderCap", scale))
    if stage3:
        out.append(image("s3Smoke", scale, opacity=0.9))
    out.append(needle("gr", -20))
    out.append(needle("vu", 70.9 + 9 if stage3 else 10))
    if stage3:
        out.append(image("s3Sparks", scale, opacity=0.9, transform="rotate(12 252.35 229.03)"))
    out.append(image("alienGlanceLeft" if logos else "alienRest", scale))
    out.append(image("feelerL", scale, transform="rotate(-4 112.45 15.91)"))
    out.append(image("feelerR", scale, transform="rotate(3 316.95 14.14)"))
    out.append(image("logo", scale))
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">%s</svg>'
            % (W * scale, H * scale, W, H, "".join(out)))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("output")
    ap.add_argument("--scale", type=int, default=1, choices=(1, 2, 3))
    ap.add_argument("--stage3", action="store_true")
    ap.add_argument("--logos", action="store_true")
    args = ap.parse_args()
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False) as fh:
        fh.write(compose(args.scale, args.stage3, args.logos))
    try:
        subprocess.run(["rsvg-convert", "--output", args.output, fh.name], check=True)
    finally:
        os.unlink(fh.name)


if __name__ == "__main__":
    main()
