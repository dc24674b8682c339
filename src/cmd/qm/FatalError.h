// The error report of start-up failures after which the program cannot go
// on.
#ifndef QLM_CMD_QM_FATALERROR_H
#define QLM_CMD_QM_FATALERROR_H

// Shows the HTML text in a modal box with one OK button and returns once
// it has been closed; the caller then ends the program. Without a window
// system to show it in, the text goes to the standard error stream with its
// markup taken out (a line break for "<BR>").
void fatalErrorDialog(const char* html);

#endif
