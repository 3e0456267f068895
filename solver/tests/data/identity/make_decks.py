# The transient decks of solver/tests/data/identity (the test decks of the solver tests, written out
# as files, and a 200-node strip), written once; the .out, .dat and .res beside each deck are what the
# solver wrote for it before its tables were sized from the deck. Usage: python3 make_decks.py FOLDER
import os, sys, shutil
out = sys.argv[1]
os.makedirs(out, exist_ok=True)
def R(t, w): t = str(t); return " " * max(0, w - len(t)) + t

def square(ntran, alpha, capacity="1", deltat="0.1", steps=3, initial="0.0"):
    return ("    1\nTransitorio QU4\n    4    1    2" + R(ntran, 5) + "    4    1    2    2    1\n"
            "    1    1    1    2    3    4\n    1   0.00000   0.00000\n    2   1.00000   0.00000\n"
            "    3   1.00000   1.00000\n    4   0.00000   1.00000\n    1   1    10.00000\n    4   1    10.00000\n"
            "    1            1.5            1.5              0              0" + R(capacity, 15) +
            "                Acero\n" + R(steps, 5) + R(deltat, 15) + R(alpha, 15) + "\n" + "    4" + R(initial, 15) +
            "\n    0   2\nPARAMETROS DEL ESTADO DE CARGAS\n    0    0    0\nQU4fv\n")

def bar(ntran, steps, deltat):
    d = "    1\nBarra\n   10    4    4" + R(ntran, 5) + "    4    1    2    2    0\n"
    for e in range(1, 5):
        d += R(e, 5) + "    1" + R(e, 5) + R(e + 1, 5) + R(e + 6, 5) + R(e + 5, 5) + "\n"
    for n in range(1, 11):
        d += R(n, 5) + R(str((n - 1) % 5) + ".00000", 10) + ("   0.00000" if n <= 5 else "   1.00000") + "\n"
    for n in (1, 5, 6, 10):
        d += R(n, 5) + "   1     0.00000\n"
    d += ("    1              1              1              0              2              1\n" + R(steps, 5) +
          R(deltat, 15) + "            0.0\n   10            0.0\n    0   2\nPARAMETROS DEL ESTADO DE CARGAS\n"
          "    0    1    0\nBARRAfv\n")
    return d

serendipity = ("    1\nSerendipita\n    8    1    1    3    8    1    3    2    0\n"
    "    1    1    1    2    3    4    5    6    7    8\n"
    "    1   0.00000   0.00000\n    2   0.50000   0.00000\n    3   1.00000   0.00000\n    4   1.00000   0.50000\n"
    "    5   1.00000   1.00000\n    6   0.50000   1.00000\n    7   0.00000   1.00000\n    8   0.00000   0.50000\n"
    "    1   1    10.00000\n    1              1              1              0              0              1\n"
    "    2        0.10000            0.0\n    8           10.0\n    0   2\nPARAMETROS DEL ESTADO DE CARGAS\n"
    "    0    0    0\nQU8fv\n")

# A strip of 19 x 9 unit QU4 (200 nodes, the old node limit), both short ends at 0, generation 2,
# a side of convection on the first row, three trapezoidal steps.
def strip(ntran, alpha, steps):
    C, Rr = 20, 10
    node = lambda i, j: j * C + i + 1
    d = "    1\nFranja\n" + R(C * Rr, 5) + R((C - 1) * (Rr - 1), 5) + R(2 * Rr, 5) + R(ntran, 5) + "    4    1    2    2    1\n"
    e = 0
    for j in range(Rr - 1):
        for i in range(C - 1):
            e += 1
            d += R(e, 5) + "    1" + R(node(i, j), 5) + R(node(i + 1, j), 5) + R(node(i + 1, j + 1), 5) + R(node(i, j + 1), 5) + "\n"
    for j in range(Rr):
        for i in range(C):
            d += R(node(i, j), 5) + R(str(i) + ".00000", 10) + R(str(j) + ".00000", 10) + "\n"
    for j in range(Rr):
        for i in (0, C - 1):
            d += R(node(i, j), 5) + "   1     0.00000\n"
    d += "    1              1              1            0.5              2              1\n"
    d += R(steps, 5) + "            0.3" + R(alpha, 15) + "\n" + R(C * Rr, 5) + "            0.0\n"
    d += R(C - 1, 5) + "   2\n"
    for i in range(C - 1):
        d += R(i + 1, 5) + R(node(i, 0), 5) + R(node(i + 1, 0), 5) + "\n"
    d += "PARAMETROS DEL ESTADO DE CARGAS\n    0    1    0\nFRANJAfv\n"
    return d

decks = {
    "sq_implicit": square(1, "1.0"), "sq_trapezoidal": square(1, "0.5"),
    "sq_rowsums_half": square(2, "0.5"), "sq_scaling_half": square(3, "0.5"),
    "sq_explicit_rowsums": square(2, "0.0"), "sq_explicit_scaling": square(3, "0.0"),
    "sq_uniform": square(1, "1.0", initial="10.0"), "sq_galerkin": square(1, "0.66667"),
    "bar_rowsums": bar(2, 80, "0.3"), "bar_scaling": bar(3, 80, "0.3"),
    "serendipity": serendipity, "strip_half": strip(1, "0.5", 3), "strip_explicit": strip(2, "0.0", 3),
}
for name, deck in decks.items():
    open(os.path.join(out, name + ".tkq"), "w").write(deck)
