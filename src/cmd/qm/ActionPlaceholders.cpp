// The handlers still to come. Each one says so when it is used, so that a
// menu item or button that reaches it is seen to do nothing yet; each
// leaves this file when its action is built.
#include "cmd/qm/Actions.h"

// The tools: options, image map editor, image browser, applet manager, image tools, programs

// Editing actions, attribute dialogs, documents, find and replace, histories, help and error windows
