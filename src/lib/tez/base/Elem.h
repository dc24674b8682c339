// The element classes: one per kind, ElemA ... ElemWBR and ElemIML, made
// from one list (QLM_ELEMENT_KINDS) and the attribute lists below, and the
// three text-content classes. Include this header for every element class.
//
// Each attribute list names the field and the attribute; the field order is
// the order in which the attributes are read and written. The fields are
// plain Str members (img->src, table->bgcolor); a field is named after its
// attribute in lower case, except META's HTTP-EQUIV (http_equiv) and
// TABLE's reserved DUMMY attribute (reserved).
#ifndef QLM_TEZ_BASE_ELEM_H
#define QLM_TEZ_BASE_ELEM_H

#include "tez/base/ElemCDATA.h"
#include "tez/base/ElemCOMMENT.h"
#include "tez/base/ElemKind.h"
#include "tez/base/ElemTag.h"
#include "tez/base/ElemUNKNOWN.h"

#define QLM_ATTRS_NONE(X)
#define QLM_ATTRS_ALIGN(X) X(align, "align")
#define QLM_ATTRS_CLEAR(X) X(clear, "clear")
#define QLM_ATTRS_COMPACT(X) X(compact, "compact")
#define QLM_ATTRS_NAME(X) X(name, "name")
#define QLM_ATTRS_TYPE(X) X(type, "type")
#define QLM_ATTRS_WIDTH(X) X(width, "width")
#define QLM_ATTRS_A(X)                                                                  \
    X(name, "name") X(href, "href") X(rel, "rel") X(rev, "rev") X(title, "title")       \
    X(target, "target")
#define QLM_ATTRS_APPLET(X)                                                             \
    X(codebase, "codebase") X(code, "code") X(name, "name") X(alt, "alt")               \
    X(align, "align") X(height, "height") X(width, "width") X(hspace, "hspace")         \
    X(vspace, "vspace")
#define QLM_ATTRS_AREA(X)                                                               \
    X(shape, "shape") X(coords, "coords") X(href, "href") X(nohref, "nohref")           \
    X(alt, "alt") X(target, "target")
#define QLM_ATTRS_BASE(X) X(href, "href") X(target, "target")
#define QLM_ATTRS_BASEFONT(X) X(size, "size")
#define QLM_ATTRS_BODY(X)                                                               \
    X(background, "background") X(bgcolor, "bgcolor") X(text, "text") X(link, "link")   \
    X(vlink, "vlink") X(alink, "alink")
#define QLM_ATTRS_EMBED(X)                                                              \
    X(src, "src") X(width, "width") X(height, "height") X(palette, "palette")           \
    X(textfocus, "textfocus") X(align, "align") X(hspace, "hspace") X(vspace, "vspace")
#define QLM_ATTRS_FONT(X) X(size, "size") X(color, "color")
#define QLM_ATTRS_FORM(X)                                                               \
    X(action, "action") X(method, "method") X(enctype, "enctype") X(target, "target")
#define QLM_ATTRS_FRAME(X)                                                              \
    X(src, "src") X(name, "name") X(marginwidth, "marginwidth")                         \
    X(marginheight, "marginheight") X(scrolling, "scrolling") X(noresize, "noresize")
#define QLM_ATTRS_FRAMESET(X) X(rows, "rows") X(cols, "cols")
#define QLM_ATTRS_HR(X) X(align, "align") X(noshade, "noshade") X(size, "size") X(width, "width")
#define QLM_ATTRS_HTML(X) X(version, "version")
#define QLM_ATTRS_IMG(X)                                                                \
    X(src, "src") X(alt, "alt") X(align, "align") X(height, "height") X(width, "width") \
    X(border, "border") X(hspace, "hspace") X(vspace, "vspace") X(usemap, "usemap")     \
    X(ismap, "ismap") X(lowsrc, "lowsrc") X(mapfile, "mapfile")
#define QLM_ATTRS_INPUT(X)                                                              \
    X(type, "type") X(name, "name") X(value, "value") X(checked, "checked")             \
    X(size, "size") X(maxlength, "maxlength") X(src, "src") X(align, "align")           \
    X(disabled, "disabled")
#define QLM_ATTRS_ISINDEX(X) X(href, "href") X(prompt, "prompt")
#define QLM_ATTRS_LI(X) X(type, "type") X(value, "value")
#define QLM_ATTRS_LINK(X) X(href, "href") X(rel, "rel") X(rev, "rev") X(title, "title")
#define QLM_ATTRS_META(X) X(http_equiv, "http-equiv") X(name, "name") X(content, "content")
#define QLM_ATTRS_OL(X) X(type, "type") X(start, "start") X(compact, "compact")
#define QLM_ATTRS_OPTION(X) X(selected, "selected") X(value, "value") X(disabled, "disabled")
#define QLM_ATTRS_PARAM(X) X(name, "name") X(value, "value")
#define QLM_ATTRS_SCRIPT(X) X(language, "language")
#define QLM_ATTRS_SELECT(X)                                                             \
    X(name, "name") X(size, "size") X(multiple, "multiple") X(disabled, "disabled")     \
    X(type, "type")
#define QLM_ATTRS_SPACER(X)                                                             \
    X(type, "type") X(size, "size") X(width, "width") X(height, "height")               \
    X(align, "align")
#define QLM_ATTRS_TABLE(X)                                                              \
    X(align, "align") X(width, "width") X(border, "border") X(reserved, "dummy")        \
    X(cellspacing, "cellspacing") X(cellpadding, "cellpadding") X(bgcolor, "bgcolor")   \
    X(bordercolor, "bordercolor") X(bordercolorlight, "bordercolorlight")               \
    X(bordercolordark, "bordercolordark")
#define QLM_ATTRS_CELL(X)                                                               \
    X(nowrap, "nowrap") X(rowspan, "rowspan") X(colspan, "colspan") X(align, "align")   \
    X(valign, "valign") X(width, "width") X(height, "height") X(bgcolor, "bgcolor")     \
    X(bordercolor, "bordercolor") X(bordercolorlight, "bordercolorlight")               \
    X(bordercolordark, "bordercolordark")
#define QLM_ATTRS_TEXTAREA(X) X(name, "name") X(rows, "rows") X(cols, "cols") X(disabled, "disabled")
#define QLM_ATTRS_TR(X)                                                                 \
    X(align, "align") X(valign, "valign") X(nowrap, "nowrap") X(bgcolor, "bgcolor")     \
    X(bordercolor, "bordercolor") X(bordercolorlight, "bordercolorlight")               \
    X(bordercolordark, "bordercolordark")
#define QLM_ATTRS_UL(X) X(type, "type") X(compact, "compact")

#define QLM_ELEM_FIELD(field, attribute) Str field;
#define QLM_ELEM_CLASS(Name, ATTRS)                                                     \
    class Elem##Name : public ElemTag {                                                 \
    public:                                                                             \
        ATTRS(QLM_ELEM_FIELD)                                                           \
        Elem##Name();                                                                   \
        explicit Elem##Name(const char* tagText);                                       \
                                                                                        \
    protected:                                                                          \
        int AttributeFields(Str** fields, const char* const** names) override;          \
    };

QLM_ELEMENT_KINDS(QLM_ELEM_CLASS)

#undef QLM_ELEM_CLASS
#undef QLM_ELEM_FIELD

// A new node of the kind: from the tag text (what stood between "<" and
// ">", tag name first; for CDATA the text to decode, for COMMENT and UNKNOWN
// the text as stored), or empty when tagText is null. Null for a value that
// names no kind. The caller owns the node.
ElemBase* makeElement(int kind, const char* tagText = nullptr);
// A new node of a tag kind (TezELM_A to TezELM_IML) from the tag text of the
// bytes [tagText, tagEnd), which holds no NUL; null for any other kind.
ElemBase* makeElement(int kind, const char* tagText, const char* tagEnd);

#endif
