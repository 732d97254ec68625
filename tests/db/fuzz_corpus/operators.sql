select 10/:n, -:m, a<>:o, x||:p, 2*/*c*/:q, -- x
+:r, ::s, :::t