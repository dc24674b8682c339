! Style file for HTML editor (en_US)
!
! The render style: how pages look in the editing canvas. Loaded into the
! canvas's own style table; a file named by renderStyle or MLSTYLE replaces
! it. Each setting is a class (here a tag name), a point, a key, a colon
! and a value.
!
! Font patterns of an X display, kept for reference:
!   H1: -*-times-bold-r-normal--24-*-*-*-*-*-*-*
!   H2: -*-times-bold-r-normal--20-*-*-*-*-*-*-*
!   H3: -*-times-bold-r-normal--18-*-*-*-*-*-*-*
!   H4: -*-times-bold-r-normal--14-*-*-*-*-*-*-*
!   H5: -*-times-bold-r-normal--12-*-*-*-*-*-*-*
!   H6: -*-times-bold-r-normal--10-*-*-*-*-*-*-*
!   H7: -*-times-bold-r-normal--8-*-*-*-*-*-*-*
! img.delayloading: on
! img.dontget_atloading: on

! canvas
canvas.bgcolor: 0xbe,0xbe,0xbe
canvas.fgcolor: black
canvas.fontfamily: Times New Roman
canvas.fontsize: 16
input.selectcolor: yellow

! headings
h0.fonttype: bold
h0.fontsize: 30
h1.fonttype: bold
h1.fontsize: 27
h2.fonttype: bold
h2.fontsize: 24
h3.fonttype: bold
h3.fontsize: 20
h4.fonttype: bold
h4.fontsize: 16
h5.fonttype: bold
h5.fontsize: 14
h6.fonttype: bold
h6.fontsize: 12

! character emphasis
b.fonttype: bold
i.fonttype: italic
tt.fontfamily: Courier
tt.fonttype: fixed
blink.fgcolor: 0xcd,0x26,0x26

! logical emphasis
em.fonttype: italic
strong.fonttype: bold
code.fontfamily: Courier
code.fonttype: fixed
samp.fontfamily: Courier
samp.fonttype: fixed
kbd.fontfamily: Courier
kbd.fonttype: fixed
var.fonttype: italic
dfn.fonttype: bold
cite.fonttype: italic

! paragraphs
address.fonttype: italic
blockquote.indent: 40
blockquote.vertmargin: 0
bq.indent: 40
pre.fontfamily: Courier
pre.fonttype: fixed
plaintext.fontfamily: Courier
plaintext.fonttype: fixed

! form objects
textfield.fontfamily: Courier
textfield.fonttype: fixed
textarea.fontfamily: Courier
textarea.fonttype: fixed
listbox.fontfamily: Courier
listbox.fonttype: fixed

! anchors
a.fgcolor: 0x00,0x00,0xb0
a.framemargin: 1
a.traversal: off

! lists and rules
dd.indent: 40
dl.vertmargin: 4
hr.vertmargin: 3
ul.indent: 15
ol.indent: 15

! tables
table.framemargin: 2
table.frametype: embossed
table.space: 2
th.fonttype: bold
th.vertmargin: 2
th.horizmargin: 2
td.vertmargin: 2
td.horizmargin: 2

! other
form.frametype: dash
applet.bgcolor: 0xff,0xdd,0xdd
embed.bgcolor: 0xbb,0xdd,0xff
