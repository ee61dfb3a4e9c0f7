#!/usr/bin/env python3
"""Writes a network data file of N resistors to standard output: large_network.py N > FILE.

The resistors go round the nodes 1 to 15 and back to the other nodes or ground, 1k to 97k, with
one capacitor at the output, so every node reaches ground and the file analyses without a
warning. 10 000 000 resistors make a file of 87 MB; bench_large_file writes the same files.
"""
import sys


def main():
    count = int(sys.argv[1])
    out = sys.stdout
    out.write("/Schaltungsbezeichnung\nlarge ladder\n/Amplitude\n1\n/Frequenz\n1k\n"
              "/Anfangsfrequenz\n10\n/Endfrequenz\n100k\n/Anzahl_Stuetzwerte\n200\n"
              "/unabhaengige_Knoten\n15\n/Widerstaende\n")
    lines = []
    for i in range(count):
        a = i % 15 + 1
        b = (i // 15) % 16
        if b == a:
            b = 0
        lines.append("%d %d %dk\n" % (a, b, i % 97 + 1))
        if len(lines) == 100000:
            out.write("".join(lines))
            lines = []
    out.write("".join(lines))
    out.write("NULL\n/Kapazitaeten\n2 0 1u\nNULL\n")


if __name__ == "__main__":
    main()
