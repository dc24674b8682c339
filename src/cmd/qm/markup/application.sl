! Style file for HTML editor (En_US)
!
! The application style: how the editor window and its dialogs look and
! behave. Loaded into every editor window's own style table; dialogs find
! it through their parent window. A file named by applicationStyle
! replaces it. Each setting is a class, a point, a key, a colon and a value.

! editor body
img.truecolor: on
yellowbutton.selectcolor: yellow

! tool bars
std.frametype: out
std.framemargin: 2
std.vertmargin: 1
std.horizmargin: 1
std.traversal: off
std.notify: on
obj.frametype: out
obj.framemargin: 2
obj.vertmargin: 1
obj.horizmargin: 1
obj.traversal: off
obj.notify: on
forms.frametype: out
forms.framemargin: 2
forms.vertmargin: 1
forms.horizmargin: 1
forms.traversal: off
forms.notify: on
fmt.frametype: out
fmt.framemargin: 2
fmt.vertmargin: 1
fmt.horizmargin: 1
fmt.traversal: off
fmt.notify: on
fmt.toggle: off

! combo boxes
dialogCombo.active: active
dialogCombo.bgcolor: white
dialogCombo.fgcolor: black
combo.traversal: off
combo.active: active
combo.fgcolor: black
comboBase.horizmargin: 10
comboBase.vertmargin: 2
editcombo.bgcolor: 0xd3,0xb5,0xb5
editcombo.fgcolor: black
target.active: active
mapstyle.active: active
maptarget.active: both
palette.vertmargin: 2
palette.horizmargin: 3
palette.indent: 3
palette.fontsize: 6

! colour dialog and main window
previewer.width: 100
previewer.height: 100
text.active: active
link.active: active
alink.active: active
vlink.active: active
frame.vertmargin: 6
frame.horizmargin: 6
toolbar.vertmargin: 2
editor.width: 610
editor.focuscolor: 0xff,0xc0,0xcb
editor.cursorcolor: green
editor.vertmargin: 4
editor.horizmargin: 4
editor.frametype: out
editor.framemargin: 1
editor.focusmargin: 4

! status and message line
msg.framemargin: 1
msg.traversal: off
msgBase.vertmargin: 2
msgBase.horizmargin: 6
status.resize: true
minibuffer.framemargin: 0
minibuffer.vertmargin: 3
minibuffer.horizmargin: 3
minibuffer.traversal: off
minibuffer.resize: true
deer.frametype: out
deer.framemargin: 0
deer.traversal: off
deer.notify: on
deer.active: all

! dialog classes
dialogModeless.modal: off
dialogInputless.input: off
dialogInputlessAppModal.input: off
dialogInputlessAppModal.modal: full
dialogResize.resize: true
dialogModelessResize.modal: off
dialogModelessResize.resize: true
dialogInputlessAppModalResize.input: off
dialogInputlessAppModalResize.modal: full
dialogInputlessAppModalResize.resize: true

! dialogs
dialog.frametype: out
dialog.framemargin: 2
dialog.vertmargin: 2
dialog.horizmargin: 1
dialogBase.vertmargin: 10
dialogBase.horizmargin: 4
dialogBase.justify: true
dialogBaseW.vertmargin: 10
dialogBaseW.horizmargin: 20
dialogBaseW.justify: true
dialogBaseN.vertmargin: 5
dialogBaseN.horizmargin: 4
dialogBaseN.justify: true
dialogFrame.vertmargin: 10
dialogFrame.horizmargin: 20
dialogFindRepl.vertmargin: 10
dialogFindRepl.horizmargin: 160
dialogCustomA.vertmargin: 5
dialogCustomA.horizmargin: 20
dialogCustomA.justify: true
dialogCustomB.vertmargin: 0
dialogCustomB.horizmargin: 30
dialogCustomT.vertmargin: 0
dialogCustomT.horizmargin: 5
dialogTable.vertmargin: 4
dialogTable.horizmargin: 5
dialogTableCol.vertmargin: 4
dialogTableCol.horizmargin: 5
dialogTableF.vertmargin: 4
dialogTableF.horizmargin: 5

! dialog fields
dialogInput.bgcolor: 0xd3,0xb5,0xb5
dialogInput.fgcolor: black
dialogDisabledInput.fgcolor: black
dialogDisabledInput.traversal: off
dialogDisabledInput.disabled: true
dialogActiveInput.bgcolor: 0xd3,0xb5,0xb5
dialogActiveInput.fgcolor: black
dialogActiveInput.active: active
dialogNotifyInput.bgcolor: 0xd3,0xb5,0xb5
dialogNotifyInput.fgcolor: black
dialogNotifyInput.notify: on
dialogToggle.selectcolor: yellow
dialogActiveButton.selectcolor: yellow
dialogActiveButton.active: active
dialogActiveOption.active: active
dialogList.active: active
dialogList2.active: both
border.active: active

! spacing
vspace1.vertmargin: 1
vspace2.vertmargin: 2
vspace3.vertmargin: 3
vspace4.vertmargin: 4
vspace5.vertmargin: 5
vspace6.vertmargin: 6
vspace7.vertmargin: 7
vspace8.vertmargin: 8
vspace9.vertmargin: 9
vspace10.vertmargin: 10

! small buttons
updown.frametype: out
updown.framemargin: 2
updown.vertmargin: 1
updown.horizmargin: 1
updown.traversal: off
updown.notify: off
dropper.frametype: out
dropper.framemargin: 2
dropper.vertmargin: 1
dropper.horizmargin: 1
dropper.traversal: off
dropper.notify: off

! flat fields
inputF.traversal: off
inputF.disabled: true
inputF.framemargin: 0
inputFB.traversal: off
inputFB.disabled: true
inputFB.framemargin: 0
scaleA.active: active

! view source
viewSource.bgcolor: 0xd3,0xb5,0xb5
viewSource.fgcolor: black
viewSource.outermargin: 0
viewSrcBase.vertmargin: 10
viewSrcBase.horizmargin: 10
viewSrcInput.traversal: off
viewSrcInput.disabled: true
viewcanvas.resize: true
viewurl.resize: true

! help viewer
viewer.width: 440
helpstd.frametype: out
helpstd.framemargin: 2
helpstd.vertmargin: 2
helpstd.horizmargin: 1
helpstd.traversal: off
helpstd.fontsize: 12

! error and debug windows
errwin.height: 200
errwin.width: 400
errwin.vertmargin: 4
errwin.horizmargin: 4
debwin.height: 200
debwin.width: 640
parerr.height: 100
parerr.width: 640

! comment and script dialogs
scriptLabel.vertmargin: 0
scriptLabel.horizmargin: 10
csText.bgcolor: 0xd3,0xb5,0xb5
csText.fgcolor: black
csText.outermargin: 10
csText.resize: true

! image map editor
map.frametype: out
map.framemargin: 2
map.vertmargin: 1
map.horizmargin: 1
map.toggle: off
map.traversal: off
map.notify: on
mapstd.frametype: out
mapstd.framemargin: 2
mapstd.vertmargin: 1
mapstd.horizmargin: 1
mapstd.traversal: off
mapstd.notify: on
mapBase.vertmargin: 10
mapBase.horizmargin: 10
mapText.bgcolor: 0xd3,0xb5,0xb5
mapText.fgcolor: black
mapInput.traversal: off
mapInput.disabled: true
mapInput.framemargin: 1
mapInputT.traversal: off
mapInputT.disabled: true
mapInputT.framemargin: 0
mapInputH.traversal: off
mapInputH.disabled: true
mapInputH.framemargin: 0
mapTable.vertmargin: 0
mapTable.horizmargin: 5
mapminibuffer.framemargin: 0
mapminibuffer.vertmargin: 3
mapminibuffer.horizmargin: 3
mapminibuffer.traversal: off

! background and colours
col.frametype: line
col.framemargin: 1
col.traversal: off
colTable.horizmargin: 1
colInput.traversal: off
colInput.disabled: true

! image browser
himstd.frametype: out
himstd.framemargin: 2
himstd.vertmargin: 1
himstd.horizmargin: 1
himstd.traversal: off
himstd.notify: on
himv.frametype: out
himv.framemargin: 2
himv.vertmargin: 1
himv.horizmargin: 1
himv.traversal: off
himv.notify: on
himv.toggle: off
himcanvas.height: 300
himcanvas.width: 594
himcanvas.vertmargin: 4
himcanvas.horizmargin: 4
himprev.traversal: off
himnext.traversal: off

! applet manager
aplstd.frametype: out
aplstd.framemargin: 2
aplstd.vertmargin: 1
aplstd.horizmargin: 1
aplstd.traversal: off
aplstd.notify: on
aplv.frametype: out
aplv.framemargin: 2
aplv.vertmargin: 1
aplv.horizmargin: 1
aplv.traversal: off
aplv.notify: on
aplv.toggle: off
aplcanvas.height: 300
aplcanvas.width: 594
aplcanvas.vertmargin: 4
aplcanvas.horizmargin: 4
aplprev.traversal: off
aplnext.traversal: off
aplhistory.active: active
aplhistory.traversal: off
