// The texts of the error boxes the actions show, caught as each box goes:
// its text runs joined, each followed by "|".
#ifndef QLM_TESTS_QM_ERROR_BOXES_H
#define QLM_TESTS_QM_ERROR_BOXES_H

#include "cmd/qm/MyDisp.h"
#include "tez/disp/Cdata.h"
#include "tez/disp/Top.h"

#include <string>
#include <vector>

namespace shelltest {

class ErrorBoxes {
public:
    ErrorBoxes() = default;
    ~ErrorBoxes()
    {
        if (watching)
            MyDisp::setDestroyWatcher(nullptr, nullptr);
    }
    ErrorBoxes(const ErrorBoxes&) = delete;
    ErrorBoxes& operator=(const ErrorBoxes&) = delete;

    // Watches from now on in place of the action object's watcher, so the
    // action object is made first; that watcher only forgets windows it
    // points to, which an error box never is.
    void watch()
    {
        texts.clear();
        MyDisp::setDestroyWatcher(caught, &texts);
        watching = true;
    }

    std::vector<std::string> texts;

private:
    static void caught(MyDisp* w, void* data)
    {
        if (w->name.Compare("ErrorDialog") != 0 || !w->root())
            return;
        std::string text;
        for (Element* e = w->root()->findByKind(kSearchDescendants, TezELM_CDATA); e;
             e = e->findByKind(kSearchNext, TezELM_CDATA)) {
            const Cdata* run = static_cast<const Cdata*>(e);
            text.append(run->text, size_t(run->textLength()));
            text += '|';
        }
        static_cast<std::vector<std::string>*>(data)->push_back(text);
    }

    bool watching = false;
};

} // namespace shelltest

#endif
