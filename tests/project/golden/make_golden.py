#!/usr/bin/env python3
"""Writes the golden draw lists of the sample enemies' draw events.

The tables below are the enemies' exported drawings written out a second time, in the form the
exports list them, apart from the C++ tables the draw events run on; the tests compare the calls
the events make with these lists. For each state of an enemy (its frame, subImage, position,
scales, rot and alpha) a list holds the draw calls in order, each with the stack-trace line it
runs under, and the line the event closes on.

Run from anywhere: python3 make_golden.py (writes the .txt files beside this script).
"""
import math
import os
import struct

WHITE = 16777215

# ---- obj_Crush: eight frames of 29 shapes -------------------------------------------------

CRUSH_FRAME0 = [  # fill, animating, dx, dy, sx, sy, r, outline colour
    (10, True, -239, -58, '1', '0.7', -29, 2487551),
    (20, False, -229, -95, '1', '-1', 50, 2487551),
    (20, True, -188, -113, '1', '-1', 170, 2487551),
    (10, False, -168, -163, '0.5', '0.5', 44, 16777215),
    (35, False, -195, -191, '1', '1', 44, 16777215),
    (22, False, -202, -194, '1', '1', -25, 16777215),
    (22, False, -236, -200, '1', '1', 0, 16777215),
    (16, False, -158, -135, '0.42', '0.54', 37, 16777215),
    (20, True, 74, -11, '1', '1', -44, 2487551),
    (20, True, 85, -30, '0.66', '0.74', -30, 2487551),
    (16, False, -256, -206, '0.37', '0.4', 237, 2621317),
    (16, False, -231, -211, '0.7', '0.5', 176, 2621317),
    (16, False, -212, -196, '0.5', '0.5', 114, 2621317),
    (16, False, -108, -102, '1', '1', -36, 16777215),
    (16, False, -39, -65, '1', '1', -18, 16777215),
    (10, False, -84, -92, '1', '1', 66, 2621317),
    (16, False, 34, -66, '1', '1', 14, 16777215),
    (16, False, -117, -151, '0.76', '-0.84', 68, 2621317),
    (16, False, -81, -153, '-1', '1', 157, 2621317),
    (10, False, 57, -53, '-0.65', '1', 266, 2621317),
    (16, False, -48, -132, '1', '1', 174, 2621317),
    (16, False, -2, -98, '1', '1', 167, 2621317),
    (16, False, 35, -76, '0.93', '0.72', 158, 2621317),
    (16, False, 63, -54, '0.5', '0.5', 138, 2621317),
    (10, True, -183, -44, '1', '1', -42, 2487551),
    (16, True, -161, -55, '0.37', '0.81', -34, 2487551),
    (10, True, -183, 4, '1', '1', -19, 2487551),
    (10, True, -217, 30, '1', '1', -7, 2487551),
    (10, True, -206, 92, '1', '0.97', 31, 2487551),
]
CRUSH_N = (10, False, -197, -174, '0.5', '0.5', 44, 16777215)
CRUSH_ORDERS = {  # records 4 to 10 of frames 2 to 6, by frame 0's record numbers
    2: [8, 'N', 5, 9, 10, 6, 7],
    3: [8, 6, 'N', 5, 9, 10, 7],
    4: [8, 'N', 5, 6, 9, 10, 7],
    5: [8, 'N', 5, 6, 9, 10, 7],
    6: [8, 6, 'N', 5, 9, 10, 7],
}
CRUSH_ENDS = {  # records 1, 2, 3 and 25 to 29 of frames 1 to 5: fill, dx, dy, sx, sy, r
    (1, 1): (20, -188, -113, '1', '-1', 203),
    (1, 2): (20, -214, -80, '1', '-1', 68),
    (1, 3): (10, -208, -44, '1', '0.7', -11),
    (1, 25): (10, -151, -40, '1', '1', -17),
    (1, 26): (16, -152, -62, '0.37', '0.81', -19),
    (1, 27): (10, -137, 17, '1', '1', 9),
    (1, 28): (10, -167, 7, '1', '1', 6),
    (1, 29): (10, -144, 62, '1', '0.97', 41),
    (2, 1): (20, -188, -113, '1', '-1', 225),
    (2, 2): (20, -205, -69, '1', '-1', 87),
    (2, 3): (10, -187, -35, '1', '0.7', 11),
    (2, 25): (10, -144, -39, '1', '1', 0),
    (2, 26): (16, -142, -72, '0.37', '0.81', 0),
    (2, 27): (10, -116, 12, '1', '1', 9),
    (2, 28): (10, -132, 10, '1', '1', 6),
    (2, 29): (10, -110, 65, '1', '0.97', 41),
    (3, 1): (20, -166, -88, '1', '-1', 265),
    (3, 2): (20, -166, -39, '1', '-1', 87),
    (3, 3): (10, -149, -6, '1', '0.7', 11),
    (3, 25): (10, -112, -46, '1', '1', 25),
    (3, 26): (16, -127, -74, '0.37', '0.81', 23),
    (3, 27): (10, -88, -5, '1', '1', 25),
    (3, 28): (10, -95, 2, '1', '1', 36),
    (3, 29): (10, -51, 34, '1', '0.97', 70),
    (4, 1): (20, -156, -79, '1', '-1', -68),
    (4, 2): (20, -135, -32, '1', '-1', 123),
    (4, 3): (10, -105, -20, '1', '0.7', 50),
    (4, 25): (10, -88, -60, '1', '1', 51),
    (4, 26): (16, -111, -81, '0.37', '0.81', 54),
    (4, 27): (10, -59, -25, '1', '1', 52),
    (4, 28): (10, -39, -37, '1', '1', 52),
    (4, 29): (10, 6, -4, '1', '0.97', 87),
    (5, 1): (20, -140, -88, '1', '-1', -40),
    (5, 2): (20, -109, -60, '1', '-1', 138),
    (5, 3): (10, -67, -33, '1', '0.7', 50),
    (5, 25): (10, -77, -75, '1', '1', 65),
    (5, 26): (16, -104, -85, '0.37', '0.81', 60),
    (5, 27): (10, -41, -34, '1', '1', 59),
    (5, 28): (10, -34, -53, '1', '1', 60),
    (5, 29): (10, 41, -11, '1', '0.97', 72),
}


def crush_frames():
    """The 29 shapes of each of the eight frames, in drawing order."""
    frames = [list(CRUSH_FRAME0)]
    for k in range(1, 8):
        own = {7: 1, 6: 3}.get(k, k)  # frame 7 repeats frame 1, frame 6 frame 3
        shapes = list(CRUSH_FRAME0)
        for j in (1, 2, 3, 25, 26, 27, 28, 29):
            fill, dx, dy, sx, sy, r = CRUSH_ENDS[(own, j)]
            shapes[j - 1] = (fill, True, dx, dy, sx, sy, r, 2487551)
        if own in CRUSH_ORDERS:
            middle = [CRUSH_N if n == 'N' else CRUSH_FRAME0[n - 1] for n in CRUSH_ORDERS[own]]
            shapes[3:10] = middle
        frames.append(shapes)
    return frames


# ---- The events ----------------------------------------------------------------------------

class Event:
    def __init__(self, name, frames, lines, last_closing):
        self.name, self.frames, self.lines, self.last_closing = name, frames, lines, last_closing


EVENTS = {
    'crush': Event('qsl_Object_obj_Crush_Draw_0', crush_frames(), 89, 712),
}

# The states of each enemy: label and frame, subImage, x, y, xScale, yScale, rot, alpha.
BASE = dict(frame=0.0, subImage=1.32, x=180.0, y=170.0, xScale=0.5, yScale=0.5, rot=0.0, alpha=1.0)
STATES = {
    'crush': [('frame %d' % k, dict(frame=float(k))) for k in range(8)] + [
        ('xScale -1', dict(xScale=-1.0)),
        ('both scales -1', dict(frame=1.0, xScale=-1.0, yScale=-1.0)),
        ('rot 100', dict(frame=2.0, rot=100.0)),
        ('alpha 0.5', dict(frame=3.0, alpha=0.5)),
        ('subImage 2.7', dict(frame=4.0, subImage=2.7)),
        ('subImage -0.5', dict(frame=5.0, subImage=-0.5)),
        ('held frame 5.06', dict(frame=5.06)),
        ('frame 7.99', dict(frame=7.99)),
        ('frame 8', dict(frame=8.0)),
        ('frame -0.5', dict(frame=-0.5)),
        ('frame NaN', dict(frame=float('nan'))),
    ],
}


def f32(d):
    """d rounded to single precision, as the draw entry receives it."""
    return struct.unpack('<f', struct.pack('<f', d))[0]


def text(d):
    return 'nan' if d != d else '%.9g' % d


def calls(event, s):
    """The draw calls of one state and the closing line (0 when no frame is drawn)."""
    k = math.floor(s['frame']) if s['frame'] == s['frame'] else -1
    if not 0 <= k < len(event.frames):
        return [], 0
    out = []
    x, y = f32(s['x']), f32(s['y'])  # the instance keeps its position in single precision
    for i, (fill, animating, dx, dy, sx, sy, r, colour) in enumerate(event.frames[k]):
        line = 2 + event.lines * k + 3 * i
        sub = int(s['subImage']) if animating else 0
        args = [f32(x + s['xScale'] * dx), f32(y + s['yScale'] * dy), f32(s['xScale'] * float(sx)),
                f32(s['yScale'] * float(sy)), f32(s['rot'] + r)]
        alpha = f32(s['alpha'] * 1)
        out.append((fill, sub, args, WHITE, alpha, line))
        out.append((fill + 1, sub, args, colour, alpha, line + 1))
    closing = event.last_closing if k == len(event.frames) - 1 else event.lines * (k + 1)
    return out, closing


def write(key):
    event = EVENTS[key]
    rows = ['name ' + event.name]
    for label, change in STATES[key]:
        s = dict(BASE)
        s.update(change)
        rows.append('state %s | %s' % (label, ' '.join('%s=%s' % (n, text(s[n])) for n in BASE)))
        drawn, closing = calls(event, s)
        for sprite, sub, args, colour, alpha, line in drawn:
            rows.append('call %d %d %s %d %s %d' % (sprite, sub, ' '.join(text(a) for a in args), colour, text(alpha), line))
        rows.append('closing %d' % closing)
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), key + '.txt')
    with open(path, 'w') as f:
        f.write('\n'.join(rows) + '\n')


if __name__ == '__main__':
    for key in EVENTS:
        write(key)
