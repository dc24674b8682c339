// The handlers still to come. Each one says so when it is used, so that a
// menu item or button that reaches it is seen to do nothing yet; each
// leaves this file when its action is built.
#include "cmd/qm/Actions.h"

// The tools: options, image map editor, image browser, applet manager, image tools, programs
int Actions::Editmeta(Action*) { return notAvailable("Editmeta"); }
int Actions::Coollist(Action*) { return notAvailable("Coollist"); }
int Actions::Imgprop(Action*) { return notAvailable("Imgprop"); }
int Actions::Imgconv(Action*) { return notAvailable("Imgconv"); }

// Editing actions, attribute dialogs, documents, find and replace, histories, help and error windows
int Actions::Imgtrans(Action*) { return notAvailable("Imgtrans"); }
int Actions::Imgdropper(Action*) { return notAvailable("Imgdropper"); }
int Actions::Imgquality(Action*) { return notAvailable("Imgquality"); }
int Actions::Imgdst(Action*) { return notAvailable("Imgdst"); }
int Actions::Imgchoice(Action*) { return notAvailable("Imgchoice"); }
int Actions::Imgok(Action*) { return notAvailable("Imgok"); }
int Actions::Imgcancel(Action*) { return notAvailable("Imgcancel"); }
int Actions::Imghelp(Action*) { return notAvailable("Imghelp"); }
