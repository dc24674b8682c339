// Imagemap: one image map, the clickable areas of one image with their
// URLs, and the descriptive data that map files and client-side maps carry.
//
// Its texts: server-side map files in the NCSA and CERN forms, each with a
// block of "#%#" header lines, and client-side maps (a MAP element with
// AREA elements and "#%#" header comments). The map owns its areas: an
// area handed to AddArea belongs to the map once the call returns 1; one
// that is replaced or deleted is destroyed at once. User-interface thread
// only.
#ifndef QLM_TEZ_BASE_IMAGEMAP_H
#define QLM_TEZ_BASE_IMAGEMAP_H

#include "tez/base/MapArea.h"
#include "tez/base/Str.h"

class ElemBase;
class Spool;

class Imagemap {
public:
    unsigned char style;   // kMapNone, kMapNcsa, kMapCern or kMapClientSide
    Str linkRef;           // HREF of the link that encloses the image of a server-side map
    Str mapRef;            // "#" and the name of a client-side map, as the image's USEMAP names it
    Str fileName;          // the map file of a server-side map
    Str imageName;         // the image the map belongs to
    int selected;          // 0 the default area, n >= 1 the n-th area of the list
    Str title;             // for a client-side map also the NAME of its MAP element
    Str author;
    Str description;
    int modified;          // set when a shape changes, cleared when the map is saved or dropped
    int inLink;            // 1 when the image stands inside a link
    int areaCount;         // areas in the list (the default area is not counted)
    MapArea* areas;        // the list, in the order in which the areas are written
    MapArea* defaultArea;  // the one area of type 0, or null

    Imagemap();
    ~Imagemap();
    Imagemap(const Imagemap&) = delete;
    Imagemap& operator=(const Imagemap&) = delete;

    // n < 0: null; 0: the default area (null when none); n >= 1: the n-th
    // area of the list, null past its end.
    MapArea* Area(int n) const;
    MapArea* CurrentArea() const { return Area(selected); }
    // A default area (type 0) replaces the default area; any other is
    // appended. 0 for null (the caller keeps it), else 1.
    int AddArea(MapArea* area);
    // Puts the area at position n of the list (n <= 0 or past the end:
    // appended); a default area goes as by AddArea. 0 for null, else 1.
    int InsertArea(int n, MapArea* area);
    // Replaces the n-th area of the list, deleting the old one; 0 (and the
    // caller keeps the area) when there is no n-th area or the area is null
    // or a default area.
    int ReplaceArea(int n, MapArea* area);
    // Unlinks and deletes the n-th area of the list and selects the default
    // area; 0 when there is no n-th area (the default area cannot be
    // deleted this way).
    int DeleteArea(int n);
    int DeleteCurrentArea() { return DeleteArea(selected); }

    // Reads the map file named by fileName (ReadFile).
    int Read() { return ReadFile(fileName); }
    // 0 when the path is null or empty or the file cannot be opened (the map
    // is unchanged); otherwise every area is deleted, the text is read with
    // ReadText and 1 returned.
    int ReadFile(const char* path);
    // Adds the areas and header values of map-file text (null adds
    // nothing); the style becomes the syntax the shape lines show. 1.
    int ReadText(const char* text);
    // Adds the areas and header values of a MAP element's children and
    // sets the style to client-side; the MAP's NAME, when it has one, is the
    // title. 0 for null, else 1.
    int FromElement(const ElemBase* map);

    // The number of the first area of the list that the text of the style
    // cannot hold (MapArea::FitsStyle), 0 when it holds them all.
    int UnwritableArea(int style) const;

    // The text of the map in the style, in a new array the caller frees
    // with delete[].
    char* Write(int style) const { return write(style, false); }
    char* Write() const { return write(style, false); }
    // As Write, without the MAP start and end tags of a client-side map.
    char* WriteBody() const { return write(style, true); }
    char* WriteBody(int style) const { return write(style, true); }

private:
    char* write(int style, bool bodyOnly) const;
    void writeHeader(Spool* spool, int style, bool bodyOnly) const;
    void deleteAreas();
    MapArea** linkTo(int n);
    void readShapeLine(const char* line, Str* pendingComment);
};

#endif
