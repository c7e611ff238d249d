#pragma once

#include "core/LanguageTexts.h"

#include <array>
#include <cstdint>
#include <string>

namespace tiravel {

// The three categories of the video library, in the order of their buttons.
enum class VideoCategory { Normal, Radioscopy, Pathology };

inline constexpr std::array<VideoCategory, 3> kVideoCategories {VideoCategory::Normal, VideoCategory::Radioscopy,
    VideoCategory::Pathology};

// Items of a category's combo box: 19, 2 and 20. The file index is the
// position in the list, the same in every language.
std::int32_t videoCount(VideoCategory category);
// The combo box text of an item (index within 0..videoCount-1).
const TriText& videoItem(VideoCategory category, std::int32_t index);
// "CVnormal_<i>.AVI", "CVvr_<i>.AVI" or "CVpatho_<i>.AVI".
std::string videoFileName(VideoCategory category, std::int32_t index);

// The commentary of a normal or radioscopy item: one to four lines.
struct VideoCommentLines {
    std::int32_t count = 0;
    std::array<TriText, 4> lines {};
};
const VideoCommentLines& videoCommentLines(VideoCategory category, std::int32_t index);

// The five memos of a pathology item.
struct PathologyNotes {
    TriText description;
    TriText origin;
    TriText consequences;
    TriText treatment;
    TriText axis;
};
const PathologyNotes& pathologyNotes(std::int32_t index);

// The commentary line of a missing file: French words for the normal and
// radioscopy videos in every language; the pathologies' in the language.
std::string videoNotFoundLine(VideoCategory category, Language language, const std::string& fileName);

} // namespace tiravel
