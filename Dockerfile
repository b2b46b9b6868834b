# Ardvane's fleet image: one `ardvane --headless --fleet` process serving FLEET_SIZE meters on
# TCP ports FIRST_PORT onwards, their files in the volume /data. docs/scaling.md shows how to
# run it; scripts/test-container.sh builds and checks it.

# The build: the project's Debian packages (scripts/setup.sh lists them, the test libraries
# included, as the configure step asks for them) and an optimised build of the two programs.
FROM debian:bookworm-slim AS build
COPY scripts/setup.sh /src/scripts/setup.sh
RUN /src/scripts/setup.sh && rm -rf /var/lib/apt/lists/*
COPY . /src
ARG JOBS=2
RUN cmake -S /src -B /build -G Ninja -DCMAKE_BUILD_TYPE=Release -DARDVANE_WITH_BENCH=OFF \
 && ninja -C /build -j "$JOBS" ardvane ardvane-token \
 && install -D -s -m 755 -t /out /build/ardvane /build/ardvane-token

# The runtime: the libraries the two programs load and nothing else.
FROM debian:bookworm-slim
# Qt Gui pulls in Mesa's OpenGL drivers (LLVM with them, 160 MB) through libglx-mesa0. The
# headless fleet never loads a driver (it runs a QCoreApplication), so an empty package
# stands in for libgl1-mesa-dri; everything that is installed stays consistent for apt.
RUN mkdir -p /tmp/no-gl-drivers/DEBIAN \
 && printf '%s\n' 'Package: ardvane-no-gl-drivers' 'Version: 1.0' 'Architecture: all' \
      'Maintainer: Ardvane' 'Provides: libgl1-mesa-dri' \
      'Description: stands in for the OpenGL drivers, which the headless fleet never loads' \
      > /tmp/no-gl-drivers/DEBIAN/control \
 && dpkg-deb --build /tmp/no-gl-drivers /tmp/no-gl-drivers.deb >/dev/null \
 && dpkg --install /tmp/no-gl-drivers.deb \
 && rm -rf /tmp/no-gl-drivers /tmp/no-gl-drivers.deb \
 && apt-get update \
 && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
      libqt6core6 libqt6gui6 libqt6widgets6 libqt6network6 libqt6serialport6 \
 && apt-get clean \
 && rm -rf /var/lib/apt/lists/*
COPY --from=build /out/ /usr/local/bin/
COPY deploy/fleet-healthcheck.sh /usr/local/bin/ardvane-fleet-healthcheck
RUN groupadd --system --gid 10001 ardvane \
 && useradd --system --uid 10001 --gid 10001 --home-dir /data --shell /usr/sbin/nologin ardvane \
 && mkdir -p /data && chown ardvane:ardvane /data
USER ardvane
WORKDIR /data
VOLUME /data
ENV FLEET_SIZE=100 FIRST_PORT=20001
EXPOSE 20001-20100
# The shell only expands the variables: exec makes ardvane process 1, so the SIGTERM of
# `docker stop` (or of a pod's end) reaches it and it ends with status 0. Arguments given to
# `docker run IMAGE ...` are added to its command line (`--control /tmp/ardvane.sock`).
ENTRYPOINT ["sh", "-c", "exec ardvane --headless --fleet \"$FLEET_SIZE\" --listen \"0.0.0.0:$FIRST_PORT\" --workdir /data \"$@\"", "ardvane"]
HEALTHCHECK --interval=10s --timeout=3s --start-period=5s --retries=3 \
  CMD ["ardvane-fleet-healthcheck"]
LABEL org.opencontainers.image.title="Ardvane" \
      org.opencontainers.image.description="A fleet of simulated STS prepayment meters on TCP ports"
