# The README's pictures as scripts for a `shot NAME SCRIPT [OPTION...]` the sourcing script
# defines: tools/screenshots.sh draws them into docs/, tools/same-behaviour/run.sh compares them
# between two builds. Each runs on a fresh save with a fixed seed.
past='prefs set IsTutorInputCompleted text true\n'  # past the first tutorial
all="$past"'prefs set IsTutorRevealCompleted text true\nprefs set IsTutorRemoveBoosterCompleted text true\n'

shot board "${past}frame 2\n"
# A new player: the first tap lands on the tutorial's click box over the first tile.
shot tutorial 'frame 30\n'
shot shop "${past}frame 2\nwait 1.2\ntap CoinCounter\nframe 30\n"
# The first hard level won with the keyboard: its pictures, the reward beside the continue.
shot win "${all}frame 2\nwait 1.2\nkey Ж\nkey И\nkey Р\nkey А\nkey Ф\nframe 90\n" --level 123
shot boosters "${all}frame 2\ntap ButtonReveal\nframe 30\n" --level 10
# Away for 30 hours from an empty board, short of coins: the free letters on the way back.
shot free-letters "${all}prefs set BalanceCoins int 100\nframe 2\npause\nclock +108000\nresume\nwait 1.5\n" --level 86
# The tester's panel, moved on from 12 to 23.
shot dev "${past}frame 2\ntap DevPlus10\ntap DevPlus1\nframe 2\n" --level 12 --dev
# The settings with sound on and, after a tap on the toggle, off.
settings="${all}frame 2\nwait 1.2\ntap SettingsIcon\n"
shot settings-on "${settings}frame 30\n" --level 5
shot settings-off "${settings}frame 10\ntap SoundToggle\nwait 0.6\n" --level 5
# The rate-us question at level 20 and its two answers.
rateus="${all}frame 2\nwait 1.2\ncall RateUsManager.RateUsObject\nframe 30\n"
shot rateus "$rateus" --level 20
shot rateus-yes "${rateus}tap RateUsYesButton\nframe 6\n" --level 20
shot rateus-no "${rateus}tap RateUsNoButton\nframe 20\n" --level 20
# Ask friends on level 12, with a letter already placed: the desktop's share dialog.
shot share "${all}frame 2\ntap Letter2Saved\ntap ButtonAskFriends\nframe 3\n" --level 12
