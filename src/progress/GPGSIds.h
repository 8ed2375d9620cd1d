#pragma once
// Achievement and leaderboard identifiers issued by the achievements service.
// Their values are configuration and live here only.

class GPGSIds {
public:
    GPGSIds() = delete;

    static constexpr const char* achievement_newfound_friendship = "achievement_newfound_friendship";
    static constexpr const char* achievement_test2_gems = "achievement_test2_gems";
    static constexpr const char* achievement_test_1 = "achievement_test_1";
    static constexpr const char* leaderboard_murky_woods_best_times = "leaderboard_murky_woods_best_times";
    static constexpr const char* achievement_complete_1_level = "achievement_complete_1_level";
    static constexpr const char* achievement_jungling_around = "achievement_jungling_around";
    static constexpr const char* achievement_hoarder_of_gems = "achievement_hoarder_of_gems";
    static constexpr const char* leaderboard_top_times = "leaderboard_top_times";
    static constexpr const char* achievement_world_3 = "achievement_world_3";
    static constexpr const char* achievement_world_2 = "achievement_world_2";
    static constexpr const char* achievement_world_1 = "achievement_world_1";
    static constexpr const char* achievement_treasure_hunter = "achievement_treasure_hunter";
    static constexpr const char* achievement_that_was_easy = "achievement_that_was_easy";
    static constexpr const char* achievement_wood_you_kindly_stop_that = "achievement_wood_you_kindly_stop_that";
    static constexpr const char* leaderboard_ancient_jungle_best_times = "leaderboard_ancient_jungle_best_times";
    static constexpr const char* achievement_that_belongs_in_my_pocket = "achievement_that_belongs_in_my_pocket";
    static constexpr const char* achievement_lucky_me = "achievement_lucky_me";
    static constexpr const char* leaderboard_high_mountains_best_times = "leaderboard_high_mountains_best_times";
    static constexpr const char* achievement_find_1_gem = "achievement_find_1_gem";
};
