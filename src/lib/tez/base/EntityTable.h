// The named character references the element nodes understand: the four
// markup characters, no-break space, copyright and registered sign, and the
// ISO 8859-1 letters 192 to 255 under their HTML 2.0 names.
#ifndef QLM_TEZ_BASE_ENTITYTABLE_H
#define QLM_TEZ_BASE_ENTITYTABLE_H

// The byte that the n-byte name stands for (names match with case), or -1.
int entityByte(const char* name, int n);
// The name the writers use for the byte (the first the table lists, lower
// case where there are two), or null when the table has none.
const char* entityName(int byte);

#endif
