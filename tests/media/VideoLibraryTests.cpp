/*
 * Checks the fixed video catalogue: how many clips each of the three categories has, their titles
 * and commentaries in French, English and Spanish, the file name built from category and position,
 * and the message shown when a file is missing. Items are addressed by category and by an index
 * from 0 to videoCount minus one. That same index is the number in the file name.
 */
#include "media/VideoLibrary.h"
#include "support/TestNames.h"

#include <gtest/gtest.h>

#include <string>

namespace tiravel {
namespace {

// The three languages that every title and note must have.
constexpr Language kLanguages[] = {Language::French, Language::English, Language::Spanish};

TEST(VideoLibrary, EachCategoryListsTheSameVideosInTheThreeLanguages)
{
    EXPECT_EQ(videoCount(VideoCategory::Normal), 19);
    EXPECT_EQ(videoCount(VideoCategory::Radioscopy), 2);
    EXPECT_EQ(videoCount(VideoCategory::Pathology), 20);
    // in(language) picks the text of one language, and no item may leave one of them empty.
    for (const VideoCategory category : kVideoCategories)
        for (std::int32_t i = 0; i < videoCount(category); ++i)
            for (const Language language : kLanguages)
                EXPECT_FALSE(std::string(videoItem(category, i).in(language)).empty())
                    << "item " << i << " in " << test::languageName(language);
    // The file index is the list position: the same video at the same place.
    EXPECT_STREQ(videoItem(VideoCategory::Normal, 18).french, "Vibrateur ");
    EXPECT_STREQ(videoItem(VideoCategory::Normal, 18).spanish, "Vibrador");
    EXPECT_STREQ(videoItem(VideoCategory::Radioscopy, 1).english, "Swallowing thickened liquid");
    EXPECT_STREQ(videoItem(VideoCategory::Pathology, 19).spanish, "Presbifonía");
    EXPECT_STREQ(videoItem(VideoCategory::Pathology, 14).french, "Vergeture bilatérale et kyste intracordale droit");
}

TEST(VideoLibrary, FileNamesFollowTheCategoryAndTheListPosition)
{
    // A name is a category prefix, an underscore, the index with no padding, and the upper-case
    // extension .AVI.
    EXPECT_EQ(videoFileName(VideoCategory::Normal, 0), "CVnormal_0.AVI");
    EXPECT_EQ(videoFileName(VideoCategory::Normal, 18), "CVnormal_18.AVI");
    EXPECT_EQ(videoFileName(VideoCategory::Radioscopy, 1), "CVvr_1.AVI");
    EXPECT_EQ(videoFileName(VideoCategory::Pathology, 19), "CVpatho_19.AVI");
}

TEST(VideoLibrary, EveryItemHasItsCommentaryInEveryLanguage)
{
    // Pathology clips are left out here; their texts are checked further down through
    // pathologyNotes.
    for (const VideoCategory category : {VideoCategory::Normal, VideoCategory::Radioscopy})
        for (std::int32_t i = 0; i < videoCount(category); ++i) {
            const VideoCommentLines& comment = videoCommentLines(category, i);
            // A commentary has one to four lines, and only the first count entries of lines are
            // checked.
            EXPECT_GE(comment.count, 1);
            EXPECT_LE(comment.count, 4);
            for (std::int32_t line = 0; line < comment.count; ++line)
                for (const Language language : kLanguages)
                    EXPECT_FALSE(std::string(comment.lines[static_cast<std::size_t>(line)].in(language)).empty());
        }
    // rfind from position 0 returns 0 only when the first line starts with this sentence.
    EXPECT_EQ(std::string(videoCommentLines(VideoCategory::Normal, 0).lines[0].french)
                  .rfind("/i/ chanté en mécanisme 1 = cordes épaisses ; toute la masse est vibrante.", 0),
        0u);
    EXPECT_STREQ(videoCommentLines(VideoCategory::Radioscopy, 0).lines[0].french,
        "Vidéoradioscopie de la déglutition de profil; déglutition de plusieurs gorgées liquides bues au verre par "
        "un sujet sain");
    for (std::int32_t i = 0; i < videoCount(VideoCategory::Pathology); ++i) {
        const PathologyNotes& notes = pathologyNotes(i);
        // Each pathology has five notes, and each one is needed in all three languages.
        for (const TriText* memo : {&notes.description, &notes.origin, &notes.consequences, &notes.treatment,
                 &notes.axis})
            for (const Language language : kLanguages)
                EXPECT_FALSE(std::string(memo->in(language)).empty()) << "pathology " << i;
    }
}

struct NotFoundCase {
    VideoCategory category;
    Language language;
    const char* file;
    const char* line;
};

class VideoNotFoundLine : public testing::TestWithParam<NotFoundCase> {};

TEST_P(VideoNotFoundLine, QuotesTheFileInTheWordsOfItsCategory)
{
    const NotFoundCase& c = GetParam();
    EXPECT_EQ(videoNotFoundLine(c.category, c.language, c.file), c.line);
}

// For Normal and Radioscopy the expected line is French whatever language is asked; only Pathology
// follows the language.
INSTANTIATE_TEST_SUITE_P(Cases, VideoNotFoundLine,
    testing::Values(NotFoundCase {VideoCategory::Normal, Language::English, "CVnormal_3.AVI",
                        "Fichier \"CVnormal_3.AVI\" non trouvé"},
        NotFoundCase {VideoCategory::Radioscopy, Language::Spanish, "CVvr_1.AVI", "Fichier \"CVvr_1.AVI\" non trouvé"},
        NotFoundCase {VideoCategory::Pathology, Language::French, "CVpatho_2.AVI",
            "Fichier \"CVpatho_2.AVI\" non trouvé"},
        NotFoundCase {VideoCategory::Pathology, Language::English, "CVpatho_2.AVI",
            "File \"CVpatho_2.AVI\" not found"},
        NotFoundCase {VideoCategory::Pathology, Language::Spanish, "CVpatho_2.AVI",
            "Archivo \"CVpatho_2.AVI\" no encontrado"}),
    test::namedBy([](const NotFoundCase& c) {
        // Builds case names such as PathologyInSpanish from the category and the language.
        const char* category = c.category == VideoCategory::Normal ? "Normal"
            : c.category == VideoCategory::Radioscopy              ? "Radioscopy"
                                                                   : "Pathology";
        return std::string(category) + "In" + test::languageName(c.language);
    }));

} // namespace
} // namespace tiravel
