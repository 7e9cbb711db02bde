# The benchmark's picture: wall time and peak memory per line against the
# number of lines, for main, its system-call floor and the two peers.
#   gnuplot -e "data='bench/plot.tsv'; out='bench/plot.svg'" bench/plot.gp
# data: lines, program, median seconds of one run, peak memory in KiB.
set terminal svg size 960,420 dynamic font "sans,12"
set output out
set datafile separator "\t"
programs = "main floor awk iostream"
of(p) = sprintf("< awk -F'\t' '$2 == \"%s\"' %s", p, data)
set multiplot layout 1,2 title "main, its system-call floor and two peers (records of 14 bytes)"
set logscale xy
set format x "10^{%T}"
set xlabel "lines"
set grid
set key top right
set ylabel "wall time per line (ns)"
plot for [p in programs] of(p) using 1:($3 * 1e9 / $1) with linespoints title p
set ylabel "peak memory per line (bytes)"
plot for [p in programs] of(p) using 1:($4 * 1024 / $1) with linespoints title p, \
  16 with lines dashtype 2 title "16 B/line: each pair once"
unset multiplot
