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
int Actions::Maped(Action*) { return notAvailable("Maped"); }
int Actions::Morven(Action*) { return notAvailable("Morven"); }
int Actions::Imgprop(Action*) { return notAvailable("Imgprop"); }
int Actions::Imgconv(Action*) { return notAvailable("Imgconv"); }
int Actions::Mapnew(Action*) { return notAvailable("Mapnew"); }
int Actions::Mapopen(Action*) { return notAvailable("Mapopen"); }
int Actions::Mapsave(Action*) { return notAvailable("Mapsave"); }
int Actions::Mapsaveas(Action*) { return notAvailable("Mapsaveas"); }
int Actions::Mapclose(Action*) { return notAvailable("Mapclose"); }
int Actions::Mapdelete(Action*) { return notAvailable("Mapdelete"); }
int Actions::Maplist(Action*) { return notAvailable("Maplist"); }
int Actions::Mapinfo(Action*) { return notAvailable("Mapinfo"); }
int Actions::Mappolymode(Action*) { return notAvailable("Mappolymode"); }
int Actions::Mapcirclemode(Action*) { return notAvailable("Mapcirclemode"); }
int Actions::Maprectmode(Action*) { return notAvailable("Maprectmode"); }
int Actions::Maptestmode(Action*) { return notAvailable("Maptestmode"); }
int Actions::Maphelp(Action*) { return notAvailable("Maphelp"); }
int Actions::Mapurl(Action*) { return notAvailable("Mapurl"); }
int Actions::Mapcomment(Action*) { return notAvailable("Mapcomment"); }
int Actions::Maptype(Action*) { return notAvailable("Maptype"); }
int Actions::Maptarget(Action*) { return notAvailable("Maptarget"); }

// Editing actions, attribute dialogs, documents, find and replace, histories, help and error windows
int Actions::Imgtrans(Action*) { return notAvailable("Imgtrans"); }
int Actions::Imgdropper(Action*) { return notAvailable("Imgdropper"); }
int Actions::Imgquality(Action*) { return notAvailable("Imgquality"); }
int Actions::Imgdst(Action*) { return notAvailable("Imgdst"); }
int Actions::Imgchoice(Action*) { return notAvailable("Imgchoice"); }
int Actions::Imgok(Action*) { return notAvailable("Imgok"); }
int Actions::Imgcancel(Action*) { return notAvailable("Imgcancel"); }
int Actions::Imghelp(Action*) { return notAvailable("Imghelp"); }
