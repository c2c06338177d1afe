# The program's default picture drawn by gnuplot: the same cubic sampled once per pixel
# column of a 406 x 231 canvas, the red line and label at the largest deflection, and the
# beam axis, positive deflection downward.
#   gnuplot -e "out='deflection-gnuplot.png'" deflection.gp
if (!exists("out")) out = 'deflection-gnuplot.png'
set terminal pngcairo size 406,231 font "Liberation Sans,8"
set output out
unset key; unset border; unset tics
set lmargin at screen 0; set rmargin at screen 1; set tmargin at screen 1; set bmargin at screen 0

Def_i = 10.0; Rot_i = 0.005; Def_j = -5.0; Rot_j = -0.008; Span = 10.0 * 1000
a3 = (2 / Span**3) * (Def_i - Def_j) + (Rot_j + Rot_i) / Span**2
a2 = (-1 / Span) * (Rot_j + 2 * Rot_i) + (3 / Span**2) * (Def_j - Def_i)
f(x) = ((a3 * x**3 + a2 * x**2) + Rot_i * x) + Def_i

N = 405
YMin = 1e101; YMax = -1e101; XMax = 0
do for [i=0:N] {
    x = Span * i / N; d = f(x)
    if (d > YMax) { YMax = d; XMax = x }
    if (d < YMin) { YMin = d }
}
if (YMin >= 0) { YMin = -0.1 * YMax }
if (YMax <= 0) { YMax = -0.1 * YMin }
MaxDef = (YMax > -YMin) ? YMax : YMin

set xrange [-0.1 * Span : 1.1 * Span]
set yrange [1.1 * YMax : 1.1 * YMin]
set samples N + 1
set arrow 1 from XMax, 0 to XMax, MaxDef nohead lc rgb "red" lw 1
set label 1 sprintf("Max Def %.2f @ %.2f", MaxDef, XMax) at XMax + Span / 20, MaxDef / 2 \
    left noenhanced tc rgb "black"
set arrow 2 from 0, 0 to Span, 0 nohead lc rgb "black" lw 2 front
plot sample [x=0:Span] f(x) with lines lc rgb "blue" lw 1
