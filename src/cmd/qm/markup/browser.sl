! Additional style file for the image browser and the applet manager
!
! Added to the canvas of each of the two windows: their pictures are links
! that take the focus and show it with a thin frame, and their tables sit
! close together.

a.frametype: line
a.framemargin: 1
a.traversal: on
a.active: all
td.vertmargin: 0
td.horizmargin: 0
