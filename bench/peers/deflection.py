"""The program's default picture drawn by matplotlib (Agg): the same cubic sampled once per
pixel column of a 406 x 231 canvas, the red line and label at the largest deflection, and
the beam axis, positive deflection downward.

    python3 deflection.py [out.png]
"""
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

DEF_I, ROT_I, DEF_J, ROT_J, SPAN = 10.0, 0.005, -5.0, -0.008, 10.0 * 1000
A3 = (2 / SPAN**3) * (DEF_I - DEF_J) + (ROT_J + ROT_I) / SPAN**2
A2 = (-1 / SPAN) * (ROT_J + 2 * ROT_I) + (3 / SPAN**2) * (DEF_J - DEF_I)


def deflection(x):
    return ((A3 * x**3 + A2 * x**2) + ROT_I * x) + DEF_I


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "deflection-matplotlib.png"
    n = 405
    xs = [SPAN * i / n for i in range(n + 1)]
    ds = [deflection(x) for x in xs]
    y_min, y_max = min(ds), max(ds)
    if y_min >= 0:
        y_min = -0.1 * y_max
    if y_max <= 0:
        y_max = -0.1 * y_min
    max_def = y_max if y_max > -y_min else y_min
    at = xs[ds.index(max_def)]

    fig = plt.figure(figsize=(4.06, 2.31), dpi=100)
    ax = fig.add_axes((0, 0, 1, 1))
    ax.set_axis_off()
    ax.set_xlim(-0.1 * SPAN, 1.1 * SPAN)
    ax.set_ylim(1.1 * y_max, 1.1 * y_min)
    ax.plot(xs, ds, color="blue", linewidth=1)
    ax.plot([at, at], [0, max_def], color="red", linewidth=1)
    ax.text(at + SPAN / 20, max_def / 2, f"Max Def {max_def:.2f} @ {at:.2f}", fontsize=8, family="Liberation Sans", va="top")
    ax.plot([0, SPAN], [0, 0], color="black", linewidth=2)
    fig.savefig(out)


if __name__ == "__main__":
    main()
