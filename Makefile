# The two commands of the README: `make play` and `make test`. Both install what is missing.
SHELL := /bin/bash
APT_PACKAGES := cmake ninja-build g++ pkg-config libsqlite3-dev nlohmann-json3-dev \
                libgtest-dev googletest libbenchmark-dev clang-format \
                libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev \
                libnotify-dev dbus-daemon libhunspell-dev hunspell-ru python3 zlib1g-dev \
                xvfb openbox wmctrl x11-utils

.PHONY: play test deps deps32 assets build build-asan bench economy format format-check clean

deps:
	@./tools/install-deps.sh $(APT_PACKAGES)

# A 32-bit build of the core, as older phones run it: the compiler's 32-bit libraries and SQLite
# for i386, which needs the i386 architecture known to dpkg.
deps32: deps
	@dpkg --print-foreign-architectures | grep -qx i386 || \
	  $$([ "$$(id -u)" -ne 0 ] && echo sudo) dpkg --add-architecture i386
	@./tools/install-deps.sh g++-multilib libsqlite3-dev:i386 zlib1g-dev:i386

# The level pictures: the Twemoji SVGs that package-lock.json pins, into node_modules/.
# Installed when missing or when the lock file changes.
assets: node_modules/.package-lock.json

node_modules/.package-lock.json: package.json package-lock.json
	@command -v npm >/dev/null || ./tools/install-deps.sh nodejs npm
	npm ci --no-audit --no-fund

build: deps
	cmake --preset default
	cmake --build --preset default

build-asan: deps
	cmake --preset asan
	cmake --build --preset asan

# Only the game and its sound clips, not the tests, fuzzer and benchmarks: the first window
# comes after a fraction of the whole build. Ninja counts the steps as it goes. ARGS go to the
# game: make play ARGS="--level 30".
ARGS ?=
play: deps assets
	@echo "Building the game (the first build takes a while; later ones only what changed)…"
	cmake --preset default
	cmake --build --preset default --target lumika lumika-sounds
	./build/default/lumika --data data $(ARGS)

# The whole game, the same under the sanitizers, and the core alone with no SDL2, 64- and
# 32-bit (docs/phones.md).
test: deps deps32 assets
	cmake --workflow --preset default
	cmake --workflow --preset asan
	cmake --workflow --preset core
	cmake --workflow --preset core32

bench: build
	./build/default/bench/lumika_bench

# The economy simulator over the whole pack for every kind of player, and its plots
# (docs/economy.md).
economy: build
	@./tools/install-deps.sh python3-matplotlib
	./build/default/lumika-econ --out build/economy.csv
	/usr/bin/python3 tools/econ/plot.py build/economy.csv docs

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

# What CI checks beside the tests: every tracked source is as clang-format writes it.
format-check: deps
	clang-format --dry-run --Werror $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build
