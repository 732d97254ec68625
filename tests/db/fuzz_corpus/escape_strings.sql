select E'\' :a', E'a'
'\' :x', e'\\', :b, E'\'' -- :c
  '\' :y', :z