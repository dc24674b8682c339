! Additional style file for Helpviewer
!
! Added to the help viewer's canvas after the render style: help pages
! get more room between their blocks. A file viewer.sl in the directory
! named by ctypeMlPath replaces it.

pre.vertmargin: 7
h1.vertmargin: 8
h2.vertmargin: 9
h3.vertmargin: 10
h4.vertmargin: 10
h5.vertmargin: 9
h6.vertmargin: 8
bq.vertmargin: 7
blockquote.vertmargin: 2
p.vertmargin:	7
ul.vertmargin: 10
ol.vertmargin: 10
li.vertmargin: 2
isindex.vertmargin: 14
hr.vertmargin: 0
