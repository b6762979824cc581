set terminal pngcairo size 1200,520 font 'sans,11'
set output '/work/wt/season/sim/fit/candidate-004/run/sim-chart.png'
set datafile separator ','
set grid
set xlabel 'days'
set xrange [0:90]
set multiplot layout 1,2 title 'sparvo-sim: the sample game, 90 days'
set title 'care points'
set key top left
set yrange [0:*]
plot '/work/wt/season/sim/fit/candidate-004/run/casual.csv' using 2:4 skip 1 with steps linewidth 2 title 'casual', \
     '/work/wt/season/sim/fit/candidate-004/run/daily.csv' using 2:4 skip 1 with steps linewidth 2 title 'daily', \
     '/work/wt/season/sim/fit/candidate-004/run/devoted.csv' using 2:4 skip 1 with steps linewidth 2 title 'devoted'
set title 'stories watched'
set key bottom right
set yrange [0:*]
plot '/work/wt/season/sim/fit/candidate-004/run/casual.csv' using 2:9 skip 1 with steps linewidth 2 title 'casual', \
     '/work/wt/season/sim/fit/candidate-004/run/daily.csv' using 2:9 skip 1 with steps linewidth 2 title 'daily', \
     '/work/wt/season/sim/fit/candidate-004/run/devoted.csv' using 2:9 skip 1 with steps linewidth 2 title 'devoted'
unset multiplot
