// SPDX-License-Identifier: GPL-2.0-or-later
// The desktop's dropped URI lists read into local file names or refusals.
#include "platform/dropped_uris.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Feeds URI lists, as a desktop drop delivers them, to droppedItemsOfUriList and checks the items
// that come back. An accepted URI gives a decoded path and an empty refusal; a refused one keeps
// its URI as the name, undecoded, next to the reason.
struct UriCase {
    const char* uri;
    std::string name;
    const char* refusal;
};

TEST(DroppedUris, LocalFilesAreDecodedAndEverythingElseIsRefusedWithItsReason)
{
    // A file URI is local with an empty host, localhost or the host name passed in. Escapes decode
    // in either letter case, so %4a becomes J, while a % without two hex digits after it stays as
    // written.
    const UriCase cases[] = {
        {"file:///home/user/pic.scr", "/home/user/pic.scr", ""},
        {"file://localhost/home/user/pic.scr", "/home/user/pic.scr", ""},
        {"file://workstation/srv/pic.scr", "/srv/pic.scr", ""},
        {"file:///tmp/two%20words%25.scr", "/tmp/two words%.scr", ""},
        {"file:///tmp/%D0%BA%4a.scr", "/tmp/\xD0\xBAJ.scr", ""},
        {"file:///tmp/100%.scr", "/tmp/100%.scr", ""},
        {"file:///tmp/%zz.scr", "/tmp/%zz.scr", ""},
        {"file://otherhost/srv/pic.scr", "file://otherhost/srv/pic.scr", "not a local file"},
        {"http://example.com/pic.scr", "http://example.com/pic.scr", "not a local file"},
        {"file:relative.scr", "file:relative.scr", "not a local file"},
        {"file://localhost", "file://localhost", "not a local file"},
        {"/tmp/plain.scr", "/tmp/plain.scr", "not a local file"},
        {"file:///tmp/a%00b.scr", "file:///tmp/a%00b.scr", "its name holds a NUL character"},
    };
    for (const UriCase& item : cases) {
        SCOPED_TRACE(item.uri);
        const std::vector<DroppedItem> items =
            droppedItemsOfUriList(std::string(item.uri) + "\r\n", "workstation");
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].name, item.name);
        EXPECT_EQ(items[0].refusal, item.refusal);
    }
}

TEST(DroppedUris, AListGivesOneItemALineInOrderWithoutComments)
{
    // Lines may end in CRLF or a bare LF, and the last one needs no ending. The comment and the
    // blank line give no item, but the refused URI keeps its place.
    const std::vector<DroppedItem> items = droppedItemsOfUriList(
        "# from a file manager\r\nfile:///a.scr\r\n\r\nhttp://b/c\nfile:///d.png", "host");

    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].name, "/a.scr");
    EXPECT_EQ(items[1].refusal, "not a local file");
    EXPECT_EQ(items[2].name, "/d.png");
}

}  // namespace
