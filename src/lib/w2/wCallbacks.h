// The callbacks of the control widgets. Each is a function and an untyped
// data pointer given together to a setter; the widget passes the data back
// on every call and ignores any result.
#ifndef QLM_W2_WCALLBACKS_H
#define QLM_W2_WCALLBACKS_H

class wEntryField;

// A push button's click: function(0, data).
typedef void (*wClickCallback)(int value, void* data);
// A check button's click: function(checked state, data).
typedef void (*wCheckCallback)(int checked, void* data);
// Enter in an entry field: function(text, data, field); the text is the
// caller's only for the call.
typedef void (*wEnterCallback)(const char* text, void* data, wEntryField* field);
// A focus change: function(1 gained or 0 lost, data).
typedef void (*wFocusChangeCallback)(int gained, void* data);
// A list or combo box item chosen: function(index, data); -1 for none.
typedef void (*wIndexCallback)(int index, void* data);
// A spin button stepped or a slider moved: function(index or value, data).
typedef void (*wChangeCallback)(int value, void* data);
// A dialog's result: function(text, data); the text may be null (a dialog
// closed without a choice) and is the caller's only for the call.
typedef void (*wTextCallback)(const char* text, void* data);

#endif
