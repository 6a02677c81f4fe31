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


def per_frame(cell, f):
    """Frame f's value of a cell that holds one value, or one for each frame ('a / b / c')."""
    values = [int(v) for v in cell.split('/')]
    return values[f] if len(values) > 1 else values[0]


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


# ---- obj_Crush_1: eight poses of 27 shapes out of 46 records -------------------------------

CRUSH1_RECORDS = [  # fill, animating, dx, dy, sx, sy, r, outline colour (records 0 to 45)
    (39, False, 160, 42, '1', '0.13', 192, 14757031),  # 0
    (10, True, 230, 6, '0.87', '0.71', -30, 14757031),  # 1
    (10, True, 223, 48, '1', '1', 54, 14757031),  # 2
    (10, True, 246, -30, '0.75', '1', -46, 14757031),  # 3
    (16, True, 216, -1, '0.51', '1', -27, 14757031),  # 4
    (39, False, 123, -11, '0.89', '0.21', -10, 14757031),  # 5
    (39, False, 42, 83, '0.97', '0.31', 190, 12596200),  # 6
    (16, False, -92, 14, '1', '1', 16, 597997),  # 7
    (16, True, -76, -50, '0.57', '1', -30, 597997),  # 8
    (16, False, -63, -10, '0.61', '1', 233, 597997),  # 9
    (39, False, -169, 45, '-0.48', '0.84', 99, 1533439),  # 10
    (35, False, -212, -8, '1', '1', 102, 1533439),  # 11
    (20, False, -254, -4, '0.84', '0.97', 8, 1533439),  # 12
    (10, False, -216, 24, '0.78', '1', 72, 1533439),  # 13
    (10, False, -131, -29, '1', '1', -83, 1533439),  # 14
    (16, False, -154, 22, '1', '1', 196, 1533439),  # 15
    (16, False, -35, 30, '1', '1', 18, 597997),  # 16
    (10, False, -120, 60, '0.72', '-1', 263, 597997),  # 17
    (16, False, -26, -2, '1', '1', 46, 597997),  # 18
    (10, True, -90, 87, '1', '0.9', 56, 597997),  # 19
    (16, False, 24, 52, '1', '0.5', 15, 12596200),  # 20
    (16, False, 35, 17, '-1', '0.84', 190, 12596200),  # 21
    (10, False, 88, 8, '1', '1', -86, 12596200),  # 22
    (10, False, 37, 54, '1', '-1', 268, 12596200),  # 23
    (10, False, 98, 32, '1', '-0.89', -90, 12596200),  # 24
    (10, False, 129, 24, '-1', '1', 262, 14757031),  # 25
    (10, False, 153, 18, '0.77', '1', -86, 14757031),  # 26
    (10, True, 219, 17, '0.87', '0.71', -30, 14757031),  # 27
    (10, True, 220, 63, '1', '1', 49, 14757031),  # 28
    (10, True, 238, -28, '0.85', '1', -36, 14757031),  # 29
    (16, True, 207, 3, '0.51', '1', -27, 14757031),  # 30
    (39, False, 125, -11, '1', '0.26', -10, 14757031),  # 31
    (39, False, 39, 78, '0.97', '0.31', 190, 12596200),  # 32
    (16, False, -39, 34, '1', '1', 18, 597997),  # 33
    (10, True, -90, 87, '1', '0.9', 60, 597997),  # 34
    (10, True, 215, 7, '0.87', '0.71', -30, 14757031),  # 35
    (10, True, 213, 58, '1', '0.93', 31, 14757031),  # 36
    (10, True, 223, -39, '0.7', '1', -25, 14757031),  # 37
    (16, True, 203, 4, '0.48', '0.99', -10, 14757031),  # 38
    (39, False, -169, 45, '-0.48', '0.84', 105, 1533439),  # 39
    (16, False, -31, 0, '1', '1', 42, 597997),  # 40
    (10, True, -90, 87, '1', '0.9', 64, 597997),  # 41
    (16, False, 31, 22, '-1', '0.84', 190, 12596200),  # 42
    (10, False, -118, 59, '0.72', '-1', 263, 597997),  # 43
    (16, False, -155, 18, '1', '1', 196, 1533439),  # 44
    (10, True, -97, 86, '1', '0.9', 54, 597997),  # 45
]
CRUSH1_POSES = [  # records in drawing order, poses 0 to 7
    [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26],
    [0, 27, 28, 29, 30, 31, 32, 7, 8, 9, 10, 11, 12, 13, 14, 15, 33, 17, 18, 34, 20, 21, 22, 23, 24, 25, 26],
    [0, 35, 36, 37, 38, 31, 32, 7, 8, 9, 39, 11, 12, 13, 14, 15, 33, 17, 40, 41, 20, 42, 22, 23, 24, 25, 26],
    [0, 27, 28, 29, 30, 31, 32, 7, 8, 9, 10, 11, 12, 13, 14, 15, 33, 17, 18, 34, 20, 21, 22, 23, 24, 25, 26],
    [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 33, 43, 18, 19, 20, 21, 22, 23, 24, 25, 26],
    [25, 0, 27, 28, 29, 31, 32, 7, 8, 9, 10, 11, 12, 13, 14, 44, 33, 17, 18, 45, 20, 21, 22, 23, 24, 26, 30],
    [0, 35, 36, 37, 31, 32, 7, 8, 9, 39, 11, 12, 13, 14, 15, 33, 17, 18, 41, 20, 21, 22, 23, 24, 25, 26, 38],
    [25, 0, 27, 28, 29, 31, 32, 7, 8, 9, 10, 11, 12, 13, 14, 44, 33, 17, 18, 45, 20, 21, 22, 23, 24, 26, 30],
]

# ---- obj_Buzzer: eight frames of six shapes out of A to L ---------------------------------

BUZZER_SHAPES = {  # fill, dx, dy, sx, sy, r, outline colour; every shape animates
    'A': (20, -17, -13, '0.5', '0.5', 0, 12596200),
    'B': (20, -17, 15, '0.5', '0.5', 0, 12596200),
    'C': (39, 25, 3, '0.24', '0.53', 270, 14757031),
    'D': (39, 16, 19, '0.24', '0.53', 231, 14757031),
    'E': (39, 16, -15, '0.24', '0.43', -49, 14757031),
    'F': (22, 2, 1, '0.5', '0.5', 0, 2621317),
    'G': (39, 12, 11, '0.24', '0.53', 250, 14757031),
    'H': (39, 15, -8, '0.24', '0.43', -72, 14757031),
    'I': (39, 7, 14, '0.24', '0.53', 231, 14757031),
    'J': (39, 12, -11, '0.24', '0.43', -49, 14757031),
    'K': (39, 15, -4, '0.24', '0.43', -83, 14757031),
    'L': (39, 15, 10, '0.24', '0.53', 264, 14757031),
}
BUZZER_FRAMES = ['ABCDEF', 'ABCGHF', 'ABCIJF', 'KCLABF', 'ABCGHF', 'ABCDEF', 'ABCDEF', 'ABCDEF']

# ---- obj_test_export_1_1_1_1: five frames of twenty positions -------------------------------

TEST_EXPORT_POSITIONS = [  # fill, animating, sx, sy, outline colour
    (20, True, '0.5', '0.5', 14757031),  # 0
    (20, True, '0.5', '0.5', 1533439),  # 1
    (20, True, '0.5', '0.5', 14757031),  # 2
    (20, True, '0.5', '0.5', 1533439),  # 3
    (20, True, '0.5', '0.5', 14757031),  # 4
    (20, True, '0.5', '0.5', 1533439),  # 5
    (20, True, '0.5', '0.5', 1533439),  # 6
    (20, True, '0.5', '0.5', 14757031),  # 7
    (20, True, '0.5', '0.5', 1533439),  # 8
    (20, True, '0.5', '0.5', 14757031),  # 9
    (20, True, '0.5', '0.5', 1533439),  # 10
    (20, True, '0.5', '0.5', 14757031),  # 11
    (20, False, '0.5', '0.5', 2487551),  # 12
    (20, False, '0.5', '0.5', 2487551),  # 13
    (20, False, '0.5', '0.5', 2487551),  # 14
    (20, False, '0.5', '0.5', 2487551),  # 15
    (12, False, '0.35', '0.35', 2621317),  # 16
    (12, False, '0.39', '0.32', 2621317),  # 17
    (12, False, '0.35', '0.34', 2621317),  # 18
    (12, False, '0.36', '0.39', 2621317),  # 19
]
TEST_EXPORT_PLACES = [  # (dx, dy, r) in frames 0 to 4
    [(-8, -14, 120), (-8, -14, 120), (-8, -14, 120), (-11, -20, 120), (-8, -14, 120)],  # 0
    [(0, -17, 90), (0, -21, 90), (0, -17, 90), (0, -17, 90), (0, -17, 90)],  # 1
    [(19, 0, 0), (19, 0, 0), (19, 0, 0), (24, 0, 0), (19, 0, 0)],  # 2
    [(-14, -7, 150), (-20, -9, 150), (-14, -7, 150), (-14, -7, 150), (-14, -7, 150)],  # 3
    [(9, -14, 60), (9, -14, 60), (9, -14, 60), (11, -20, 60), (9, -14, 60)],  # 4
    [(16, -8, 30), (22, -11, 30), (16, -8, 30), (16, -8, 30), (16, -8, 30)],  # 5
    [(3, 14, 270), (3, 20, 270), (3, 14, 270), (3, 14, 270), (3, 14, 270)],  # 6
    [(-5, 13, 240), (-5, 13, 240), (-5, 13, 240), (-9, 18, 240), (-5, 13, 240)],  # 7
    [(-11, 9, 210), (-17, 11, 210), (-11, 9, 210), (-11, 9, 210), (-11, 9, 210)],  # 8
    [(-15, 2, 180), (-15, 2, 180), (-15, 2, 180), (-21, 1, 180), (-15, 2, 180)],  # 9
    [(17, 9, 330), (22, 11, 330), (17, 9, 330), (17, 9, 330), (17, 9, 330)],  # 10
    [(11, 12, 300), (11, 12, 300), (11, 12, 300), (14, 20, 300), (11, 12, 300)],  # 11
    [(-5, -7, 315), (-7, -4, 335), (-7, -1, 5), (-8, 2, 15), (-5, -7, 315)],  # 12
    [(-5, 9, 45), (-3, 6, 65), (2, 9, 85), (5, 10, 105), (-5, 9, 45)],  # 13
    [(9, 10, 135), (11, 8, 155), (13, 0, 175), (14, -2, 195), (9, 10, 135)],  # 14
    [(9, -6, 225), (8, -6, 245), (2, -10, 265), (-1, -10, 285), (9, -6, 225)],  # 15
    [(12, 0, 0), (12, 0, 0), (12, 0, 0), (12, 0, 0), (12, 0, 0)],  # 16
    [(4, -8, 0), (4, -8, 0), (4, -8, 0), (4, -8, 0), (4, -8, 0)],  # 17
    [(-6, 0, 0), (-6, 0, 0), (-6, 0, 0), (-6, 0, 0), (-6, 0, 0)],  # 18
    [(5, 8, 0), (5, 8, 0), (5, 8, 0), (5, 8, 0), (5, 8, 0)],  # 19
]

# ---- obj_Honey and obj_test_export_1_1_1: three frames of 18 shapes ------------------------

HONEY_SHAPES = [  # sprite, animating, dx, dy, sx, sy, r, outline colour; 'a / b / c' per frame
    (12, True, '-22', '0', '1', '-1', '-90', 16777215),  # 0
    (10, True, '49', '-48', '0.12', '-0.15', '-13', 16777215),  # 1
    (10, False, '34', '-27', '0.25', '0.29', '-49', 2487551),  # 2
    (10, True, '56', '43', '-0.15', '-0.15', '189', 16777215),  # 3
    (10, False, '44', '23', '-0.25', '-0.29', '222', 2487551),  # 4
    (12, True, '44', '1', '0.69', '0.58', '-88', 16777215),  # 5
    (10, False, '-19 / -18 / -9', '43 / 36 / 42', '0.26', '-0.52', '-61 / -70 / -25', 2487551),  # 6
    (10, False, '-15 / -18 / -14', '-41 / -37 / -45', '0.26', '0.52', '241 / 260 / 216', 2487551),  # 7
    (20, True, '-10 / -6 / -7', '38 / 23 / 40', '0.9', '0.9', '17 / 3 / 41', 16777215),  # 8
    (20, True, '-7 / -7 / -4', '-37 / -30 / -39', '-0.9', '-0.9', '163 / 176 / 145', 16777215),  # 9
    (24, False, '2', '1', '0.69', '0.6', '0', 2487551),  # 10
    (39, True, '18', '0', '0.45', '-0.28', '-90', 16777215),  # 11
    (22, False, '28', '-17', '0.5', '0.5', '0', 2487551),  # 12
    (22, False, '29', '21', '0.5', '0.5', '0', 2487551),  # 13
    (12, False, '39', '0', '0.5', '0.5', '-89', 2487551),  # 14
    (12, False, '55', '-2', '0.35', '0.31', '-90', 2487551),  # 15
    (35, False, '60', '-16', '0.04', '0.22', '-14', 2487551),  # 16
    (35, False, '60', '11', '0.04', '0.22', '11', 2487551),  # 17
]

# ---- obj_SeaDaddy: one frame of 30 shapes ----------------------------------------------------

SEADADDY_SHAPES = [  # fill, animating, dx, dy, sx, sy, r, outline colour (shapes 1 to 30)
    (20, True, 24, -173, '0.5', '0.5', 192, 2487551),  # 1
    (20, True, 3, -206, '0.5', '0.5', 212, 2487551),  # 2
    (10, True, -44, -230, '0.55', '-0.36', -38, 2487551),  # 3
    (20, True, 30, -119, '0.5', '0.5', 198, 2487551),  # 4
    (35, False, -163, -192, '0.58', '0.85', 108, 12596200),  # 5
    (20, False, -199, -193, '0.42', '0.64', -39, 14757031),  # 6
    (10, False, -105, -222, '1', '-0.71', -59, 14757031),  # 7
    (10, False, -73, -233, '1', '-0.6', -43, 12596200),  # 8
    (10, False, -94, -201, '-1', '0.66', 85, 14757031),  # 9
    (10, False, -51, -213, '-1', '0.59', 85, 14757031),  # 10
    (10, False, -39, -175, '-1', '0.64', 57, 12596200),  # 11
    (10, False, -24, -190, '-1', '0.57', 66, 12596200),  # 12
    (10, False, -3, -173, '0.81', '0.57', 17, 12596200),  # 13
    (16, False, -37, -138, '-0.78', '-0.98', 163, 12596200),  # 14
    (10, False, 0, -106, '1', '1', 13, 14757031),  # 15
    (16, False, -51, -94, '0.75', '1', 211, 14757031),  # 16
    (16, False, -66, -63, '-0.66', '1', 40, 12596200),  # 17
    (10, False, -14, -61, '1', '1', 19, 12596200),  # 18
    (10, False, 7, -25, '1', '0.9', -32, 14757031),  # 19
    (16, False, -43, -12, '-0.78', '0.9', 179, 12596200),  # 20
    (10, False, -20, 36, '0.9', '1', 39, 14757031),  # 21
    (10, False, 3, 37, '1', '1', 37, 14757031),  # 22
    (10, False, 12, 62, '0.85', '1', 37, 12596200),  # 23
    (10, False, 24, 104, '0.98', '0.33', -35, 14757031),  # 24
    (10, False, 24, 126, '0.89', '0.51', -45, 12596200),  # 25
    (10, False, -10, 127, '0.63', '0.54', 44, 14757031),  # 26
    (10, False, -24, 97, '0.32', '-0.25', -62, 12596200),  # 27
    (10, True, 35, -44, '0.87', '0.54', -5, 2487551),  # 28
    (12, True, -106, -226, '-0.37', '0.39', 131, 2487551),  # 29
    (20, True, -9, 95, '-0.24', '0.56', -32, 2487551),  # 30
]


# ---- The events ----------------------------------------------------------------------------

class Event:
    def __init__(self, name, frames, lines, last_closing):
        self.name, self.frames, self.lines, self.last_closing = name, frames, lines, last_closing


EVENTS = {
    'crush': Event('qsl_Object_obj_Crush_Draw_0', crush_frames(), 89, 712),
    'crush_1': Event('qsl_Object_obj_Crush_1_Draw_0', [[CRUSH1_RECORDS[n] for n in pose] for pose in CRUSH1_POSES], 83, 664),
    'buzzer': Event('qsl_Object_obj_Buzzer_Draw_0',
                    [[(fill, True, dx, dy, sx, sy, r, c) for fill, dx, dy, sx, sy, r, c in (BUZZER_SHAPES[n] for n in frame)]
                     for frame in BUZZER_FRAMES], 20, 160),
    'test_export': Event('qsl_Object_obj_test_export_1_1_1_1_Draw_0',
                         [[(fill, animating, place[k][0], place[k][1], sx, sy, place[k][2], c)
                           for (fill, animating, sx, sy, c), place in zip(TEST_EXPORT_POSITIONS, TEST_EXPORT_PLACES)]
                          for k in range(5)], 62, 309),
    'sea_daddy': Event('qsl_Object_obj_SeaDaddy_Draw_0', [SEADADDY_SHAPES], 92, 92),
}
HONEY_FRAMES = [[(sprite, animating, per_frame(dx, f), per_frame(dy, f), sx, sy, per_frame(r, f), c)
                 for sprite, animating, dx, dy, sx, sy, r, c in HONEY_SHAPES] for f in range(3)]
EVENTS['honey'] = Event('qsl_Object_obj_Honey_Draw_0', HONEY_FRAMES, 56, 168)
EVENTS['test_export_half'] = Event('qsl_Object_obj_test_export_1_1_1_Draw_0', HONEY_FRAMES, 56, 168)

# The states of each enemy: its base state (frame, subImage, x, y, xScale, yScale, rot, alpha),
# then each state as a label and what it changes.
FIELDS = ('frame', 'subImage', 'x', 'y', 'xScale', 'yScale', 'rot', 'alpha')


def base(x, y, scale, sub):
    return dict(frame=0.0, subImage=sub, x=x, y=y, xScale=scale, yScale=scale, rot=0.0, alpha=1.0)


# Past the last case, below the first, NaN, -0 and out of the 32-bit range.
OUTSIDE = [('frame -0.5', dict(frame=-0.5)), ('frame NaN', dict(frame=float('nan'))),
           ('frame -0', dict(frame=-0.0)), ('frame 1e10', dict(frame=1e10))]
# Scales, angle, alpha and sub-images, each in a frame of its own (of an enemy of that many).
def varied(cases):
    changes = [
        ('xScale -1', dict(xScale=-1.0)),
        ('both scales -1', dict(xScale=-1.0, yScale=-1.0)),
        ('scales 0.5', dict(xScale=0.5, yScale=0.5)),
        ('rot 100', dict(rot=100.0)),
        ('alpha 0.5', dict(alpha=0.5)),
        ('subImage 2.7', dict(subImage=2.7)),
        ('subImage -0.5', dict(subImage=-0.5)),
        ('subImage -1.5', dict(subImage=-1.5)),
    ]
    return [(label, dict(change, frame=float((i + 1) % cases))) for i, (label, change) in enumerate(changes)]


STATES = {
    'crush': (base(180.0, 170.0, 0.5, 1.32), [('frame %d' % k, dict(frame=float(k))) for k in range(8)] + [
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
    ]),
    'crush_1': (base(100.0, 50.0, 1.0, 1.32),
                [('pose %d' % k, dict(frame=k + 0.5)) for k in range(8)] + varied(8) + [('frame 8', dict(frame=8.0))] + OUTSIDE),
    'buzzer': (base(100.0, 200.0, 1.0, 2.97),
               [('frame %d' % k, dict(frame=k + 0.7)) for k in range(8)] + varied(8) + [('frame 8', dict(frame=8.0))] + OUTSIDE),
    'test_export': (base(100.0, 200.0, 1.0, 2.97),
                    [('frame %d' % k, dict(frame=k + 0.5)) for k in range(5)] + varied(5) + [('frame 5', dict(frame=5.0))] + OUTSIDE),
    'honey': (base(100.0, 50.0, -1.0, 0.5),
              [('frame %d' % k, dict(frame=k + 0.32)) for k in range(3)] + varied(3) + [('frame 3', dict(frame=3.0))] + OUTSIDE),
    'test_export_half': (base(560.0, 400.0, -0.5, 1.66),
                         [('frame %d' % k, dict(frame=k + 0.99)) for k in range(3)] + varied(3) + [('frame 3', dict(frame=3.0))] + OUTSIDE),
    'sea_daddy': (base(100.0, 200.0, 1.0, 2.7),
                  [('frame 0.5', dict(frame=0.5)), ('frame 0.999', dict(frame=0.999))] + varied(1) +
                  [('frame 1', dict(frame=1.0)), ('frame 2.5', dict(frame=2.5)), ('frame 3e9', dict(frame=3e9))] + OUTSIDE),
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
    start, states = STATES[key]
    for label, change in states:
        s = dict(start)
        s.update(change)
        rows.append('state %s | %s' % (label, ' '.join('%s=%s' % (n, text(s[n])) for n in FIELDS)))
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
