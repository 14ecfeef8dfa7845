#pragma once
// Builds the object libraries the tool ships (the ".kvj" files of the
// Objects folder) from their description (resources/objects/libraries.txt),
// through the project's own objects, records and metafile recorder, so that
// the same description always gives the same bytes.
//
// The description is a list of statements, one a line; "//" starts a
// comment, words are separated by blanks and "quoted text" is one word.
//
//   drawing NAME WIDTH HEIGHT      a picture in its own pixels, up to "end":
//     pen #RRGGBB|none [WIDTH]       the outline of what follows
//     brush #RRGGBB|none             the fill of what follows
//     rectangle L T R B
//     roundrect L T R B W H          corners of an ellipse W x H
//     ellipse L T R B
//     polygon X Y X Y ...
//     polyline X Y X Y ...
//     use NAME [DX DY]               another drawing, moved by (DX, DY)
//   end
//
//   library FILE                   the objects after it, up to the next
//                                  library, make FILE
//   object KIND LABEL              KIND: text rectangle circle hotspot
//                                  bitmapbutton textbutton metafile group
//     rect L T R B
//     text "TEXT"
//     colours #RRGGBB #RRGGBB #RRGGBB
//     transparent F1 F2 F3           the key-colour flags of the images
//     font "FACE" HEIGHT WEIGHT
//     style N / variant N / actions 0|1
//     command NAME ["COMMAND" ["PARAMETERS"]]   what a release runs
//     click ACTION "TARGET"          the first click action and target
//     picture DRAWING                the metafile of a metafile object
//     images D1 D2 D3                a bitmap button's normal, hover and
//                                    pressed images ("-": none), each on
//                                    its slot's colour
//     offsets X1 Y1 X2 Y2            where images 2 and 3 are drawn
//     members LABEL ...              a group's members, declared before it;
//                                    they name the group, and the group
//                                    takes their bounds
//   end

#include <QByteArray>
#include <QString>

#include <map>
#include <string>

class LibraryBuilder {
public:
    struct Result {
        // Library file name to its bytes.
        std::map<std::string, QByteArray> files;
        // Empty on success; otherwise the first fault, with its line.
        QString error;
    };

    static Result build(const QString& description);
    static Result buildFile(const QString& path);
};
