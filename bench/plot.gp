# The benchmark's picture: wall time and peak memory per line against the
# number of lines, for main, its system-call floor and the two peers.
#   gnuplot -e "data='bench/plot.tsv'; out='bench/plot.svg'" bench/plot.gp
# data: lines, program, median seconds of one run, peak memory in KiB (and
# on a peer's row main / peer: the median ratio, its min and max).
set terminal svg size 960,520 dynamic font "sans,12"
set output out
set datafile separator "\t"
programs = "main floor awk iostream"
name(p) = p eq "main" ? "main (unbuffered: three writes a line)" : \
  p eq "floor" ? "floor: the same system calls, holding nothing" : \
  p eq "awk" ? "awk one-liner (buffered output)" : \
  "C++ with iostreams and std::vector (buffered output)"
of(p) = sprintf("< awk -F'\t' '$2 == \"%s\"' %s", p, data)
set multiplot layout 1,2 title "main, its system-call floor and two peers: records of 14 bytes, output to /dev/null"
set logscale xy
# The data run from 10^3 to 2x10^6 lines.
set xrange [700:3e6]
set format x "10^{%T}"
set xlabel "lines"
set grid
# The same bottom margin on both sides, whose keys differ by one line.
set bmargin 10
set key below left Left reverse vertical maxrows 5 samplen 3
set ylabel "wall time per line (ns)"
plot for [p in programs] of(p) using 1:($3 * 1e9 / $1) with linespoints lw 1.5 title name(p)
set ylabel "peak resident memory per line (bytes)"
plot for [p in programs] of(p) using 1:($4 * 1024 / $1) with linespoints lw 1.5 title name(p), \
  16 with lines dashtype 2 lw 2 lc rgb "black" title "16 B/line: the data itself, each pair held once"
unset multiplot
