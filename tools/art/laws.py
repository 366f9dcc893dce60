"""The scale laws shared by the art and the program, read from laws.json."""

import json
import math
import os

with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "laws.json"), encoding="utf-8") as _fh:
    LAWS = json.load(_fh)

FADER = LAWS["fader"]
LEVEL_NEEDLE = LAWS["levelNeedle"]
GR_NEEDLE = LAWS["grNeedle"]


def fader_position(db):
    """The fader's travel (0 bottom, 1 top) for a level in dB, None for off:
    linear in dB above 0 dB, logarithmic below."""
    if db is None:
        return 0.0
    unity = FADER["unityPosition"]
    if db >= 0:
        return unity + db / (FADER["topDb"] / (1.0 - unity))
    return unity * 10 ** (db / float(FADER["dbPerDecadeBelow"]))


def level_needle_angle(db, angles):
    """The level needle's angle for a level in dB; angles are the layout's
    rest, low mark, 0 dB mark and end mark."""
    a0, a1, a2, a3 = angles
    low_db, unity_db, top_db = LEVEL_NEEDLE["marksDb"]
    low, unity, top = (10 ** (d / 20.0) for d in (low_db, unity_db, top_db))
    u = 10 ** (db / 20.0)
    if u <= low:
        return a0 + (a1 - a0) * u / low
    if u <= unity:
        return a1 + (a2 - a1) * (u - low) / (unity - low)
    return a2 + (a3 - a2) * (u - unity) / (top - unity)


def gr_needle_fraction(db):
    """How far the gain-reduction needle turns (0..1) for a reduction of db."""
    return math.sqrt(db / float(GR_NEEDLE["fullScaleDb"]))
