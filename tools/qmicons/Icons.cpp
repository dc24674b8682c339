/*
 * Gathers the four groups into one list on the first call and returns it.
 */
#include "Icons.h"

const std::vector<Icon>& allIcons()
{
    static const std::vector<Icon> icons = [] {
        std::vector<Icon> all;
        addToolBarIcons(all);
        addObjectIcons(all);
        addWindowIcons(all);
        addStatusIcons(all);
        return all;
    }();
    return icons;
}
