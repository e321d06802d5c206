# The command-line tools on Debian 12, for batch work under a scheduler (docs/batch.md).
FROM debian:12
COPY . /src
RUN /src/scripts/setup.sh \
 && cd /src && scripts/build.sh \
 && cmake --install build --prefix /usr/local \
 && rm -rf /src/build /var/lib/apt/lists/*
WORKDIR /data
ENTRYPOINT ["orvane-pdf2word"]
CMD ["--help"]
