// The handlers still to come. Each one says so when it is used, so that a
// menu item or button that reaches it is seen to do nothing yet; each
// leaves this file when its action is built.
#include "cmd/qm/Actions.h"

// The canvas's events
int Actions::Canvas(Action*) { return notAvailable("Canvas"); }

// Navigation, links, clipboard copies, information and the language
int Actions::Index(Action*) { return notAvailable("Index"); }
int Actions::Product(Action*) { return notAvailable("Product"); }
int Actions::About(Action*) { return notAvailable("About"); }
int Actions::Forward(Action*) { return notAvailable("Forward"); }
int Actions::Back(Action*) { return notAvailable("Back"); }
int Actions::Saveimg(Action*) { return notAvailable("Saveimg"); }
int Actions::Openlink(Action*) { return notAvailable("Openlink"); }
int Actions::Winlink(Action*) { return notAvailable("Winlink"); }
int Actions::Copylink(Action*) { return notAvailable("Copylink"); }
int Actions::Copyhinfo(Action*) { return notAvailable("Copyhinfo"); }
int Actions::Copybgfg(Action*) { return notAvailable("Copybgfg"); }
int Actions::Language(Action*) { return notAvailable("Language"); }

// The message line's timers
int Actions::Keepmessage(Action*) { return notAvailable("Keepmessage"); }
int Actions::Clearmessage(Action*) { return notAvailable("Clearmessage"); }

// The META information dialog
int Actions::Get_meta_information(Action*) { return notAvailable("Get_meta_information"); }

// The source view
int Actions::Viewsrcsave(Action*) { return notAvailable("Viewsrcsave"); }
int Actions::Viewsrcreload(Action*) { return notAvailable("Viewsrcreload"); }
int Actions::Viewsrcclose(Action*) { return notAvailable("Viewsrcclose"); }
int Actions::Viewsrchelp(Action*) { return notAvailable("Viewsrchelp"); }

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
int Actions::Maped(Action*) { return notAvailable("Maped"); }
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
int Actions::New(Action*) { return notAvailable("New"); }
int Actions::Open(Action*) { return notAvailable("Open"); }
int Actions::Openurl(Action*) { return notAvailable("Openurl"); }
int Actions::Preinsert(Action*) { return notAvailable("Preinsert"); }
int Actions::Brinsert(Action*) { return notAvailable("Brinsert"); }
int Actions::Parainsert(Action*) { return notAvailable("Parainsert"); }
int Actions::Mlinsert(Action*) { return notAvailable("Mlinsert"); }
int Actions::Save(Action*) { return notAvailable("Save"); }
int Actions::Saveas(Action*) { return notAvailable("Saveas"); }
int Actions::Savewith(Action*) { return notAvailable("Savewith"); }
int Actions::Hinfo(Action*) { return notAvailable("Hinfo"); }
int Actions::Reload(Action*) { return notAvailable("Reload"); }
int Actions::Viewsrc(Action*) { return notAvailable("Viewsrc"); }
int Actions::Viewrawsrc(Action*) { return notAvailable("Viewrawsrc"); }
int Actions::Docsize(Action*) { return notAvailable("Docsize"); }
int Actions::Close(Action*) { return notAvailable("Close"); }
int Actions::Exit(Action*) { return notAvailable("Exit"); }
int Actions::Undo(Action*) { return notAvailable("Undo"); }
int Actions::Redo(Action*) { return notAvailable("Redo"); }
int Actions::Copy(Action*) { return notAvailable("Copy"); }
int Actions::Cut(Action*) { return notAvailable("Cut"); }
int Actions::Paste(Action*) { return notAvailable("Paste"); }
int Actions::Delete(Action*) { return notAvailable("Delete"); }
int Actions::Find(Action*) { return notAvailable("Find"); }
int Actions::Replace(Action*) { return notAvailable("Replace"); }
int Actions::Enlarge(Action*) { return notAvailable("Enlarge"); }
int Actions::Shrink(Action*) { return notAvailable("Shrink"); }
int Actions::Attribute(Action*) { return notAvailable("Attribute"); }
int Actions::Bgfg(Action*) { return notAvailable("Bgfg"); }
int Actions::Clone(Action*) { return notAvailable("Clone"); }
int Actions::Left(Action*) { return notAvailable("Left"); }
int Actions::Center(Action*) { return notAvailable("Center"); }
int Actions::Right(Action*) { return notAvailable("Right"); }
int Actions::Top(Action*) { return notAvailable("Top"); }
int Actions::Middle(Action*) { return notAvailable("Middle"); }
int Actions::Bottom(Action*) { return notAvailable("Bottom"); }
int Actions::Bold(Action*) { return notAvailable("Bold"); }
int Actions::Italic(Action*) { return notAvailable("Italic"); }
int Actions::Fixed(Action*) { return notAvailable("Fixed"); }
int Actions::Underline(Action*) { return notAvailable("Underline"); }
int Actions::Strike(Action*) { return notAvailable("Strike"); }
int Actions::Blink(Action*) { return notAvailable("Blink"); }
int Actions::Font(Action*) { return notAvailable("Font"); }
int Actions::Fontinc(Action*) { return notAvailable("Fontinc"); }
int Actions::Fontdec(Action*) { return notAvailable("Fontdec"); }
int Actions::Linknet(Action*) { return notAvailable("Linknet"); }
int Actions::Linklocal(Action*) { return notAvailable("Linklocal"); }
int Actions::Linkme(Action*) { return notAvailable("Linkme"); }
int Actions::Bookmark(Action*) { return notAvailable("Bookmark"); }
int Actions::Isindex(Action*) { return notAvailable("Isindex"); }
int Actions::Bullet(Action*) { return notAvailable("Bullet"); }
int Actions::Enum(Action*) { return notAvailable("Enum"); }
int Actions::Deflist(Action*) { return notAvailable("Deflist"); }
int Actions::Item(Action*) { return notAvailable("Item"); }
int Actions::Table(Action*) { return notAvailable("Table"); }
int Actions::Insrow(Action*) { return notAvailable("Insrow"); }
int Actions::Inscell(Action*) { return notAvailable("Inscell"); }
int Actions::Row(Action*) { return notAvailable("Row"); }
int Actions::Cell(Action*) { return notAvailable("Cell"); }
int Actions::Image(Action*) { return notAvailable("Image"); }
int Actions::Text(Action*) { return notAvailable("Text"); }
int Actions::Password(Action*) { return notAvailable("Password"); }
int Actions::Checkbox(Action*) { return notAvailable("Checkbox"); }
int Actions::Radio(Action*) { return notAvailable("Radio"); }
int Actions::Submit(Action*) { return notAvailable("Submit"); }
int Actions::Reset(Action*) { return notAvailable("Reset"); }
int Actions::Optionmenu(Action*) { return notAvailable("Optionmenu"); }
int Actions::Listbox(Action*) { return notAvailable("Listbox"); }
int Actions::Textarea(Action*) { return notAvailable("Textarea"); }
int Actions::Paragraph(Action*) { return notAvailable("Paragraph"); }
int Actions::Hrule(Action*) { return notAvailable("Hrule"); }
int Actions::Normal(Action*) { return notAvailable("Normal"); }
int Actions::H1(Action*) { return notAvailable("H1"); }
int Actions::H2(Action*) { return notAvailable("H2"); }
int Actions::H3(Action*) { return notAvailable("H3"); }
int Actions::H4(Action*) { return notAvailable("H4"); }
int Actions::H5(Action*) { return notAvailable("H5"); }
int Actions::H6(Action*) { return notAvailable("H6"); }
int Actions::Quote(Action*) { return notAvailable("Quote"); }
int Actions::Pre(Action*) { return notAvailable("Pre"); }
int Actions::Address(Action*) { return notAvailable("Address"); }
int Actions::Form(Action*) { return notAvailable("Form"); }
int Actions::Emphasis(Action*) { return notAvailable("Emphasis"); }
int Actions::Em(Action*) { return notAvailable("Em"); }
int Actions::Strong(Action*) { return notAvailable("Strong"); }
int Actions::Code(Action*) { return notAvailable("Code"); }
int Actions::Sample(Action*) { return notAvailable("Sample"); }
int Actions::Keyboard(Action*) { return notAvailable("Keyboard"); }
int Actions::Variable(Action*) { return notAvailable("Variable"); }
int Actions::Definition(Action*) { return notAvailable("Definition"); }
int Actions::Citation(Action*) { return notAvailable("Citation"); }
int Actions::Script(Action*) { return notAvailable("Script"); }
int Actions::Embed(Action*) { return notAvailable("Embed"); }
int Actions::Comment(Action*) { return notAvailable("Comment"); }
int Actions::Linebreak(Action*) { return notAvailable("Linebreak"); }
int Actions::Date(Action*) { return notAvailable("Date"); }
int Actions::Helpexit(Action*) { return notAvailable("Helpexit"); }
int Actions::Helpback(Action*) { return notAvailable("Helpback"); }
int Actions::Helphistory(Action*) { return notAvailable("Helphistory"); }
int Actions::Imgtrans(Action*) { return notAvailable("Imgtrans"); }
int Actions::Imgdropper(Action*) { return notAvailable("Imgdropper"); }
int Actions::Imgquality(Action*) { return notAvailable("Imgquality"); }
int Actions::Imgdst(Action*) { return notAvailable("Imgdst"); }
int Actions::Imgchoice(Action*) { return notAvailable("Imgchoice"); }
int Actions::Imgok(Action*) { return notAvailable("Imgok"); }
int Actions::Imgcancel(Action*) { return notAvailable("Imgcancel"); }
int Actions::Imghelp(Action*) { return notAvailable("Imghelp"); }
int Actions::Errclose(Action*) { return notAvailable("Errclose"); }
int Actions::Errclear(Action*) { return notAvailable("Errclear"); }
int Actions::Errhelp(Action*) { return notAvailable("Errhelp"); }
int Actions::Finddo(Action*) { return notAvailable("Finddo"); }
int Actions::Findclose(Action*) { return notAvailable("Findclose"); }
int Actions::Findhelp(Action*) { return notAvailable("Findhelp"); }
int Actions::Replfind(Action*) { return notAvailable("Replfind"); }
int Actions::Repldo(Action*) { return notAvailable("Repldo"); }
int Actions::Replall(Action*) { return notAvailable("Replall"); }
int Actions::Replclose(Action*) { return notAvailable("Replclose"); }
int Actions::Replhelp(Action*) { return notAvailable("Replhelp"); }
int Actions::Histdo(Action*) { return notAvailable("Histdo"); }
int Actions::Histclose(Action*) { return notAvailable("Histclose"); }
int Actions::Histimport(Action*) { return notAvailable("Histimport"); }
int Actions::Histinput(Action*) { return notAvailable("Histinput"); }
int Actions::Histclear(Action*) { return notAvailable("Histclear"); }
int Actions::Histhelp(Action*) { return notAvailable("Histhelp"); }
// Services of the message line, the help viewer and the META dialog. The
// dispatcher and the dialog service call them already; the calls that
// matter to the framework are recorded like those of the handlers.
void Actions::message(const char*, ...) {}
void Actions::errorMessage(const char*, ...) { unavailableCalls.push_back("errorMessage"); }
void Actions::showHelp(const char*, int, int) { unavailableCalls.push_back("showHelp"); }
int Actions::openMetaDialog(Display*)
{
    unavailableCalls.push_back("openMetaDialog");
    return 0;
}
