// The handlers still to come. Each one says so when it is used, so that a
// menu item or button that reaches it is seen to do nothing yet; each
// leaves this file when its action is built.
#include "cmd/qm/Actions.h"

// The tools: options, image map editor, image browser, applet manager, image tools, programs
int Actions::Appearance(Action*) { return notAvailable("Appearance"); }
int Actions::General(Action*) { return notAvailable("General"); }
int Actions::Optfile(Action*) { return notAvailable("Optfile"); }
int Actions::Network(Action*) { return notAvailable("Network"); }
int Actions::Editmeta(Action*) { return notAvailable("Editmeta"); }
int Actions::Coollist(Action*) { return notAvailable("Coollist"); }
int Actions::Saveopt(Action*) { return notAvailable("Saveopt"); }
int Actions::Editimg(Action*) { return notAvailable("Editimg"); }
int Actions::Him(Action*) { return notAvailable("Him"); }
int Actions::Applet(Action*) { return notAvailable("Applet"); }
int Actions::Morven(Action*) { return notAvailable("Morven"); }
int Actions::Imgprop(Action*) { return notAvailable("Imgprop"); }
int Actions::Imgconv(Action*) { return notAvailable("Imgconv"); }
int Actions::Himclose(Action*) { return notAvailable("Himclose"); }
int Actions::Himopen(Action*) { return notAvailable("Himopen"); }
int Actions::Himback(Action*) { return notAvailable("Himback"); }
int Actions::Himforward(Action*) { return notAvailable("Himforward"); }
int Actions::Himrescan(Action*) { return notAvailable("Himrescan"); }
int Actions::Himinfo(Action*) { return notAvailable("Himinfo"); }
int Actions::Himhistory(Action*) { return notAvailable("Himhistory"); }
int Actions::Himsortname(Action*) { return notAvailable("Himsortname"); }
int Actions::Himsortdate(Action*) { return notAvailable("Himsortdate"); }
int Actions::Himsortsize(Action*) { return notAvailable("Himsortsize"); }
int Actions::Himsortarea(Action*) { return notAvailable("Himsortarea"); }
int Actions::Himsortsuffix(Action*) { return notAvailable("Himsortsuffix"); }
int Actions::Himorigsize(Action*) { return notAvailable("Himorigsize"); }
int Actions::Himsamesize(Action*) { return notAvailable("Himsamesize"); }
int Actions::Himprev(Action*) { return notAvailable("Himprev"); }
int Actions::Himnext(Action*) { return notAvailable("Himnext"); }
int Actions::Himhelp(Action*) { return notAvailable("Himhelp"); }
int Actions::Himcanvas(Action*) { return notAvailable("Himcanvas"); }
int Actions::Himimgeditor(Action*) { return notAvailable("Himimgeditor"); }
int Actions::Himremovefile(Action*) { return notAvailable("Himremovefile"); }
int Actions::Aplclose(Action*) { return notAvailable("Aplclose"); }
int Actions::Aplopen(Action*) { return notAvailable("Aplopen"); }
int Actions::Aplback(Action*) { return notAvailable("Aplback"); }
int Actions::Aplforward(Action*) { return notAvailable("Aplforward"); }
int Actions::Aplrescan(Action*) { return notAvailable("Aplrescan"); }
int Actions::Aplinfo(Action*) { return notAvailable("Aplinfo"); }
int Actions::Aplhistory(Action*) { return notAvailable("Aplhistory"); }
int Actions::Aplprev(Action*) { return notAvailable("Aplprev"); }
int Actions::Aplnext(Action*) { return notAvailable("Aplnext"); }
int Actions::Aplhelp(Action*) { return notAvailable("Aplhelp"); }
int Actions::Aplcanvas(Action*) { return notAvailable("Aplcanvas"); }
int Actions::Aplviewer(Action*) { return notAvailable("Aplviewer"); }
int Actions::Apleditparam(Action*) { return notAvailable("Apleditparam"); }

// Editing actions, attribute dialogs, documents, find and replace, histories, help and error windows
int Actions::Linknet(Action*) { return notAvailable("Linknet"); }
int Actions::Linklocal(Action*) { return notAvailable("Linklocal"); }
int Actions::Linkme(Action*) { return notAvailable("Linkme"); }
int Actions::Bookmark(Action*) { return notAvailable("Bookmark"); }
int Actions::Isindex(Action*) { return notAvailable("Isindex"); }
int Actions::Image(Action*) { return notAvailable("Image"); }
int Actions::Script(Action*) { return notAvailable("Script"); }
int Actions::Embed(Action*) { return notAvailable("Embed"); }
int Actions::Comment(Action*) { return notAvailable("Comment"); }
int Actions::Linebreak(Action*) { return notAvailable("Linebreak"); }
int Actions::Date(Action*) { return notAvailable("Date"); }
int Actions::Imgtrans(Action*) { return notAvailable("Imgtrans"); }
int Actions::Imgdropper(Action*) { return notAvailable("Imgdropper"); }
int Actions::Imgquality(Action*) { return notAvailable("Imgquality"); }
int Actions::Imgdst(Action*) { return notAvailable("Imgdst"); }
int Actions::Imgchoice(Action*) { return notAvailable("Imgchoice"); }
int Actions::Imgok(Action*) { return notAvailable("Imgok"); }
int Actions::Imgcancel(Action*) { return notAvailable("Imgcancel"); }
int Actions::Imghelp(Action*) { return notAvailable("Imghelp"); }
