// Saving a picture over a file without losing that file when the save
// fails: the writer writes a new file beside the target, which replaces the
// target in one rename only when the writer succeeded; it has the target's
// ending, for writers that choose the format by the name. A target that is
// a link is saved where the link points. Where no file can be made beside
// the target, the writer writes the target itself.
#ifndef QLM_TEZ_DISP_BOXES_SAVEREPLACING_H
#define QLM_TEZ_DISP_BOXES_SAVEREPLACING_H

#include <functional>

// The writer's result (0 success, anything else failure), or -1 when the
// new file could not take the target's place (the target is then
// unchanged).
int saveReplacing(const char* target, const std::function<int(const char* file)>& write);

#endif
