/*PRG :a /* :b */ :c */ select :d -- :e, :f /**/ :g /*/ :h */ */ :i --
 :j