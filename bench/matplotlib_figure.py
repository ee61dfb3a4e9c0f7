#!/usr/bin/python3
"""The yardstick for `vizerad-cli render`: the same data drawn by matplotlib.

Reads the JSON that `vizerad-cli analyse FILE --format json` prints and draws what the
program's mode-0 screen shows -- magnitude and phase over frequency, and one period of the
input and output sines of the source frequency -- as one 1512 x 936 pixel figure.

    vizerad-cli analyse examples/amplifier.txt --format json > amplifier.json
    bench/matplotlib_figure.py amplifier.json figure.png   # or figure.svg
"""
import json
import math
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402


def main():
    source, target = sys.argv[1], sys.argv[2]
    with open(source, encoding="utf-8") as stream:
        data = json.load(stream)
    points = data["points"]
    frequency = [p["frequency_hz"] for p in points]
    magnitude = [p["magnitude"] for p in points]
    phase = [p["phase_deg"] for p in points]

    amplitude = data["amplitude"]
    gain = data["output_amplitude"] / amplitude if amplitude else 0.0
    shift = data["output_phase_rad"]
    period = 1.0 / data["special_frequency_hz"]
    times = [period * k / 400 for k in range(401)]
    first = [amplitude * math.sin(2 * math.pi * t / period) for t in times]
    second = [data["output_amplitude"] * math.sin(2 * math.pi * t / period + shift)
              for t in times]

    figure = plt.figure(figsize=(15.12, 9.36), dpi=100)
    axes = figure.subplots(2, 2)
    axes[0][0].plot(frequency, magnitude, color="blue")
    axes[0][0].set_title("|H|")
    axes[0][0].set_xlabel("f / Hz")
    axes[0][0].grid(True)
    axes[1][0].plot(frequency, phase, color="red")
    axes[1][0].set_title("phase / deg")
    axes[1][0].set_xlabel("f / Hz")
    axes[1][0].grid(True)
    axes[0][1].plot(times, first, color="green", label="U1")
    axes[0][1].plot(times, second, color="magenta", label="U2")
    axes[0][1].set_title("oscilloscope, gain %.4g" % gain)
    axes[0][1].set_xlabel("t / s")
    axes[0][1].legend()
    axes[0][1].grid(True)
    axes[1][1].axis("off")
    axes[1][1].text(0.0, 0.9, data["circuit_name"], fontsize=14)
    axes[1][1].text(0.0, 0.7, "f0 = %g Hz" % data["special_frequency_hz"])
    axes[1][1].text(0.0, 0.6, "U1 = %g V" % amplitude)
    axes[1][1].text(0.0, 0.5, "U2 = %.6g V" % data["output_amplitude"])
    figure.savefig(target)


if __name__ == "__main__":
    main()
