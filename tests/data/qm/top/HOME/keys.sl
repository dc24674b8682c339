key.bold: Ctrl+B
