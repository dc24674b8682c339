! The key map: each menu item's accelerator, by the item's action name.
NEW.key: Ctrl+N
OPEN.key: Ctrl+O
SAVE.key: Ctrl+S
CLOSE.key: Ctrl+W
EXIT.key: Ctrl+Q
UNDO.key: Ctrl+Z
REDO.key: Ctrl+Y
CUT.key: Ctrl+X
COPY.key: Ctrl+C
PASTE.key: Ctrl+V
FIND.key: Ctrl+F
REPLACE.key: Ctrl+H
BOLD.key: Ctrl+B
ITALIC.key: Ctrl+I
UNDERLINE.key: Ctrl+U
RELOAD.key: Ctrl+R
